// The title scene: holds one ZVNTopLayer.
#pragma once

#include "engine/Scene.h"

class ZVNTopScene : public eng::Scene {
public:
    static ZVNTopScene* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
};
