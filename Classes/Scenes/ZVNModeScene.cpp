/*
 * Wraps one mode-select layer in a scene; if the layer cannot be built, init logs it and still
 * returns true.
 */
#include "Scenes/ZVNModeScene.h"

#include "Scenes/ZVNModeLayer.h"

#include "engine/Log.h"

ZVNModeScene* ZVNModeScene::create() { return eng::create<ZVNModeScene>(); }

bool ZVNModeScene::init()
{
    if (!eng::Scene::init()) return false;
    if (ZVNModeLayer* layer = ZVNModeLayer::create()) {
        addChild(layer);
    } else {
        eng::log("ZVNModeScene::init(): the mode-select layer could not be built");
    }
    return true;
}
