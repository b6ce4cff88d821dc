// The game scene's back layer; all scenery lives on the play layer.
#pragma once

#include "engine/Layer.h"

class ZVNGameBgLayer : public eng::Layer {
public:
    static ZVNGameBgLayer* create();
};
