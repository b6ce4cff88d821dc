// The how-to scene: holds one ZVNHowtoLayer.
#pragma once

#include "engine/Scene.h"

class ZVNHowtoScene : public eng::Scene {
public:
    static ZVNHowtoScene* create();
    bool init() override;
};
