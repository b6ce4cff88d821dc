/*
 * Wraps one how-to layer in a scene; if the layer cannot be built, init logs it and still succeeds
 * with an empty scene.
 */
#include "Scenes/ZVNHowtoScene.h"

#include "Scenes/ZVNHowtoLayer.h"

#include "engine/Log.h"

ZVNHowtoScene* ZVNHowtoScene::create() { return eng::create<ZVNHowtoScene>(); }

bool ZVNHowtoScene::init()
{
    if (!eng::Scene::init()) return false;
    if (ZVNHowtoLayer* layer = ZVNHowtoLayer::create()) {
        addChild(layer);
    } else {
        eng::log("ZVNHowtoScene::init(): the how-to layer could not be built");
    }
    return true;
}
