// The mode-select screen: short, endless and back to the title. The first
// game goes by way of the how-to screen.
#pragma once

#include "Scenes/ZVNBaseLayer.h"

#include "engine/Geometry.h"
#include "engine/Menu.h"

class ZVNModeLayer : public ZVNBaseLayer {
public:
    // Button tags.
    enum {
        kTagEndlessButton = 200,
        kTagShortButton = 201,
    };

    static ZVNModeLayer* create();
    bool init() override;

    void onStartTapped(eng::MenuItem* sender);
    void onTopTapped(eng::MenuItem* sender);

    virtual bool getIsLeaving() const { return isLeaving_; }
    virtual void setIsLeaving(bool v) { isLeaving_ = v; }
    virtual eng::Point getCenterPoint() const { return centerPoint_; }

private:
    bool isLeaving_ = false;
    eng::Point centerPoint_;
};
