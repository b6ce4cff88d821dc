// The how-to screen. On the way to a first game it shows a start button;
// opened from the title it shows a button back to the title instead.
#pragma once

#include "Scenes/ZVNBaseLayer.h"

#include "engine/Geometry.h"
#include "engine/Menu.h"

class ZVNHowtoLayer : public ZVNBaseLayer {
public:
    static ZVNHowtoLayer* create();
    bool init() override;

    void onStartTapped(eng::MenuItem* sender);
    void onTopTapped(eng::MenuItem* sender);

    eng::MenuItem* getStartButton() const { return startButton_.get(); }
    eng::MenuItem* getTopButton() const { return topButton_.get(); }

private:
    eng::RefPtr<eng::MenuItem> startButton_;
    eng::RefPtr<eng::MenuItem> topButton_;
};
