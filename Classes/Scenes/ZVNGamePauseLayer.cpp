/*
 * Builds the pause overlay around the screen centre and passes its three buttons on to the game
 * scene. The layer keeps no pause state: each handler plays the click, looks up the scene that
 * holds the layer and lets it resume, restart or go to the title.
 */
#include "Scenes/ZVNGamePauseLayer.h"

#include "Scenes/ZVNGameScene.h"
#include "Scenes/ZVNScreenHelpers.h"

#include "engine/Director.h"

using ZVNScreen::makeButton;
using ZVNScreen::playClick;

ZVNGamePauseLayer* ZVNGamePauseLayer::create() { return eng::create<ZVNGamePauseLayer>(); }

bool ZVNGamePauseLayer::init()
{
    if (!eng::Layer::init()) return false;

    const eng::Size win = eng::Director::instance().getWinSize();
    centerPoint_ = eng::Point(win.width / 2, win.height / 2);

    ZVNScreen::addSprite(this, "game_bg_black.png", {0.5f, 0.5f}, centerPoint_);

    // Anchored by its left edge 5 right of centre, while resume is anchored by its right edge 5
    // left of it. That leaves a gap of 10 whatever the picture widths.
    eng::MenuItemSprite* retry = makeButton("cmm_btn_retry_w_u.png", "cmm_btn_retry_w_d.png", {0.f, 0.f}, {5, -228},
                                            [this](eng::MenuItem* s) { onRestartTapped(s); });
    eng::MenuItemSprite* resume = makeButton("cmm_btn_back_w_u.png", "cmm_btn_back_w_d.png", {1.f, 0.f}, {-5, -228},
                                             [this](eng::MenuItem* s) { onGameTapped(s); });
    // Centred above the two side-by-side buttons, 12 apart.
    const float resumeHeight = resume ? resume->getContentSize().height : 0.f;
    // With a resume button 50 high the bottom edge sits at -228 + 50 + 12 = -166.
    eng::MenuItemSprite* top = makeButton("cmm_btn_top_u.png", "cmm_btn_top_d.png", {0.5f, 0.f},
                                          {0, -228 + resumeHeight + 12}, [this](eng::MenuItem* s) { onTopTapped(s); });
    ZVNScreen::addMenu(this, {retry, resume, top}, centerPoint_);
    return true;
}

void ZVNGamePauseLayer::onGameTapped(eng::MenuItem*)
{
    playClick();
    // Without a game scene the tap only clicks.
    if (ZVNGameScene* scene = ZVNScreen::gameSceneOf(this)) scene->onResume();
}

void ZVNGamePauseLayer::onRestartTapped(eng::MenuItem*)
{
    playClick();
    if (ZVNGameScene* scene = ZVNScreen::gameSceneOf(this)) scene->onRestart();
}

void ZVNGamePauseLayer::onTopTapped(eng::MenuItem*)
{
    playClick();
    if (ZVNGameScene* scene = ZVNScreen::gameSceneOf(this)) scene->onGotoTop();
}
