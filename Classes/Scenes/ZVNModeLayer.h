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
};
