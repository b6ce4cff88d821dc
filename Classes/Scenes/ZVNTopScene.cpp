/*
 * Wraps one title layer in a scene and, once the scene change is over, hands the play screen's
 * textures back.
 */
#include "Scenes/ZVNTopScene.h"

#include "Scenes/ZVNScreenTextures.h"
#include "Scenes/ZVNTopLayer.h"

#include "engine/Log.h"

ZVNTopScene* ZVNTopScene::create() { return eng::create<ZVNTopScene>(); }

bool ZVNTopScene::init()
{
    if (!eng::Scene::init()) return false;
    if (ZVNTopLayer* layer = ZVNTopLayer::create()) {
        addChild(layer);
    } else {
        eng::log("ZVNTopScene::init(): the title layer could not be built");
    }
    return true;
}

void ZVNTopScene::onEnterTransitionDidFinish()
{
    eng::Scene::onEnterTransitionDidFinish();
    // Waits for the end of the transition because a fade from a game still draws the old scene.
    ZVNScreenTextures::frontEndShown();
}
