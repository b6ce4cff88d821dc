/*
 * Builds the how-to background and two overlaid buttons, then lets a flag on the common record
 * choose which one stays visible. With the flag set, the start button leads to the game scene;
 * otherwise the other button leads to the title. Both tap handlers share isLeaving_, so after the
 * first accepted tap further ones are ignored while the scene changes.
 */
#include "Scenes/ZVNHowtoLayer.h"

#include "Entities/ZVNCommonInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Scenes/ZVNGameScene.h"
#include "Scenes/ZVNScreenHelpers.h"
#include "Scenes/ZVNScreenTextures.h"
#include "Scenes/ZVNTopScene.h"

#include "engine/Director.h"

using ZVNScreen::makeButton;
using ZVNScreen::playClick;

ZVNHowtoLayer* ZVNHowtoLayer::create() { return eng::create<ZVNHowtoLayer>(); }

bool ZVNHowtoLayer::init()
{
    if (!ZVNBaseLayer::init()) return false;

    isLeaving_ = false;
    const eng::Size win = eng::Director::instance().getWinSize();
    centerPoint_ = eng::Point(win.width / 2, win.height / 2);

    ZVNScreen::addSprite(this, "howto_bg.png", {0.5f, 0.5f}, centerPoint_);

    // Both buttons share one place; exactly one of them is shown.
    const eng::Point topCentre(0.5f, 1.f);
    const eng::Point slot(0, 106);
    startButton_ = makeButton("cmm_btn_start_u.png", "cmm_btn_start_d.png", topCentre, slot,
                              [this](eng::MenuItem* s) { onStartTapped(s); });
    topButton_ = makeButton("cmm_btn_top_u.png", "cmm_btn_top_d.png", topCentre, slot,
                            [this](eng::MenuItem* s) { onTopTapped(s); });
    // The slot's 106 added to the menu's -240 puts the buttons' top edge 134 below the screen
    // centre, level with the title button in ZVNModeLayer.
    ZVNScreen::addMenu(this, {startButton_.get(), topButton_.get()}, centerPoint_ + eng::Point(0, -240));
    ZVNScreen::readyGameWhileHeld(startButton_.get(), [this] { return !isLeaving_; });

    ZVNCommonInfoEntity* common = ZVNMainManager::getGameManager()->getCommonEt();
    // Without a common record the else branch runs, which leaves the title button as the way out.
    if (common && common->getIsExplainBeforeGame()) {
        if (topButton_) topButton_->setVisible(false);
        ZVNScreenTextures::gameNear();
        // Read once: the flag never outlives this screen.
        common->setIsExplainBeforeGame(false);
    } else if (startButton_) {
        startButton_->setVisible(false);
    }
    return true;
}

void ZVNHowtoLayer::onStartTapped(eng::MenuItem*)
{
    if (isLeaving_) return;
    playClick();
    ZVNScreen::replaceScene(ZVNGameScene::createSharedInstance());
    isLeaving_ = true;
}

void ZVNHowtoLayer::onTopTapped(eng::MenuItem*)
{
    if (isLeaving_) return;
    playClick();
    ZVNScreen::replaceScene(ZVNTopScene::create());
    isLeaving_ = true;
}
