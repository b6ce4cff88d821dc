/*
 * Builds the scene that hosts one game and stacks its layers by tag. One static reference holds
 * the current scene, and createSharedInstance() empties it before building the next, so there is
 * no shared scene while a new one is under construction. init() adds the layers, and the getters
 * then find them by tag on each call, giving null for a layer that could not be made, which
 * callers have to check. Entering the scene starts the game flow through onLoad().
 */
#include "Scenes/ZVNGameScene.h"

#include "App/GameHooks.h"

#include "Scenes/ZVNGameBgLayer.h"
#include "Scenes/ZVNGameInfoLayer.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGamePauseLayer.h"
#include "Scenes/ZVNGameResultLayer.h"
#include "Scenes/ZVNScreenTextures.h"

namespace {
// Holds the current game scene; the next createSharedInstance() replaces it.
eng::RefPtr<ZVNGameScene>& sharedScene()
{
    // Created on first use, so it does not depend on the order in which other files' statics are
    // set up.
    static eng::RefPtr<ZVNGameScene> scene;
    return scene;
}

// The tag doubles as z-order, so the order of the calls in init() does not decide what is drawn on
// top: the background is added last, yet with 0 it lies lowest. A null layer is skipped and the
// scene comes up without it.
template <class LayerT>
void addLayer(ZVNGameScene* scene, LayerT* layer, int tag)
{
    if (layer) scene->addChild(layer, tag, tag);
}
}  // namespace

ZVNGameScene* ZVNGameScene::create() { return eng::create<ZVNGameScene>(); }

ZVNGameScene* ZVNGameScene::sharedInstance() { return sharedScene().get(); }

b2World* currentPlayWorld()
{
    ZVNGameScene* scene = ZVNGameScene::sharedInstance();
    ZVNGameMainLayer* play = scene ? scene->getMainLayer() : nullptr;
    return play ? play->getWorld() : nullptr;
}

ZVNGameScene* ZVNGameScene::createSharedInstance()
{
    clearSharedInstance();
    GameHooks::gameBeginning();  // before the play layer's first draws
    ZVNGameScene* scene = create();
    sharedScene() = scene;
    return scene;
}

// Drops this one reference only; a scene that something else still holds lives on.
void ZVNGameScene::clearSharedInstance() { sharedScene().reset(); }

bool ZVNGameScene::init()
{
    if (!eng::Scene::init()) return false;
    state_ = kGameStateReady;
    isLeaving_ = false;
    isGameStarted_ = false;

    addLayer(this, ZVNGameMainLayer::create(), kTagMainLayer);
    addLayer(this, ZVNGameInfoLayer::create(), kTagInfoLayer);
    addLayer(this, ZVNGamePauseLayer::create(), kTagPauseLayer);
    addLayer(this, ZVNGameResultLayer::create(), kTagResultLayer);
    addLayer(this, ZVNGameBgLayer::create(), kTagBgLayer);

    // Comes after the layers are added, since updateLayer() looks them up by tag and skips those
    // it cannot find.
    updateLayer(kGameStateReady);
    ZVNScreenTextures::gameCreated();
    return true;
}

void ZVNGameScene::onEnter()
{
    eng::Scene::onEnter();
    onLoad();
}

GameState ZVNGameScene::getState() const { return state_; }
void ZVNGameScene::setState(GameState state) { state_ = state; }
bool ZVNGameScene::getIsLeaving() const { return isLeaving_; }
void ZVNGameScene::setIsLeaving(bool leaving) { isLeaving_ = leaving; }
bool ZVNGameScene::getIsGameStarted() const { return isGameStarted_; }
void ZVNGameScene::setIsGameStarted(bool started) { isGameStarted_ = started; }

ZVNGameBgLayer* ZVNGameScene::getBgLayer() const { return dynamic_cast<ZVNGameBgLayer*>(getChildByTag(kTagBgLayer)); }
ZVNGameMainLayer* ZVNGameScene::getMainLayer() const
{
    return dynamic_cast<ZVNGameMainLayer*>(getChildByTag(kTagMainLayer));
}
ZVNGameInfoLayer* ZVNGameScene::getInfoLayer() const
{
    return dynamic_cast<ZVNGameInfoLayer*>(getChildByTag(kTagInfoLayer));
}
ZVNGamePauseLayer* ZVNGameScene::getPauseLayer() const
{
    return dynamic_cast<ZVNGamePauseLayer*>(getChildByTag(kTagPauseLayer));
}
ZVNGameResultLayer* ZVNGameScene::getResultLayer() const
{
    return dynamic_cast<ZVNGameResultLayer*>(getChildByTag(kTagResultLayer));
}

// Changes visibility only; callers set state_ themselves. Ready and playing look alike: HUD shown,
// pause and result hidden. The play and background layers are left alone and stay beneath the
// overlays.
void ZVNGameScene::updateLayer(GameState state)
{
    const bool paused = state == kGameStatePaused;
    const bool over = state == kGameStateOver;
    if (auto* hud = getInfoLayer()) hud->setVisible(!paused && !over);
    if (auto* pause = getPauseLayer()) pause->setVisible(paused);
    if (auto* result = getResultLayer()) result->setVisible(over);
}
