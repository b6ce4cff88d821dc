// The overlay shown while a game is paused: resume, retry and title buttons,
// each handed to the game scene.
#pragma once

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Menu.h"

class ZVNGamePauseLayer : public eng::Layer {
public:
    static ZVNGamePauseLayer* create();
    bool init() override;

    void onGameTapped(eng::MenuItem* sender);
    void onRestartTapped(eng::MenuItem* sender);
    void onTopTapped(eng::MenuItem* sender);

    virtual eng::Point getCenterPoint() const { return centerPoint_; }

private:
    eng::Point centerPoint_;
};
