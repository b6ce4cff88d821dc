// The mode-select scene: holds one ZVNModeLayer.
#pragma once

#include "engine/Scene.h"

class ZVNModeScene : public eng::Scene {
public:
    static ZVNModeScene* create();
    bool init() override;
};
