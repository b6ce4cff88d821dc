/*
 * Offers two game modes and a way back to the title, and turns a mode tap into a stored mode plus
 * a scene change. The mode goes to the game manager before the next scene is made, so it is
 * already set when the how-to comes in between. tapStartsGame() decides both the route of a tap
 * and whether holding a mode button readies the game's textures, which keeps the two in step.
 * isLeaving_ drops taps that arrive after a change has begun.
 */
#include "Scenes/ZVNModeLayer.h"

#include "Entities/ZVNCommonInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Scenes/ZVNGameScene.h"
#include "Scenes/ZVNHowtoScene.h"
#include "Scenes/ZVNScreenHelpers.h"
#include "Scenes/ZVNScreenTextures.h"
#include "Scenes/ZVNTopScene.h"

#include "engine/Director.h"

using ZVNScreen::makeButton;
using ZVNScreen::playClick;

namespace {

// Whether a mode's tap starts the game at once: the how-to has been shown.
bool tapStartsGame()
{
    const ZVNCommonInfoEntity* common = ZVNMainManager::getGameManager()->getCommonEt();
    // A missing record counts as explained, so a false result also means that the record exists;
    // onStartTapped() relies on this when it uses the record unchecked.
    return !common || common->getIsExplain();
}

}  // namespace

ZVNModeLayer* ZVNModeLayer::create() { return eng::create<ZVNModeLayer>(); }

bool ZVNModeLayer::init()
{
    if (!ZVNBaseLayer::init()) return false;

    isLeaving_ = false;
    const eng::Size win = eng::Director::instance().getWinSize();
    centerPoint_ = eng::Point(win.width / 2, win.height / 2);

    ZVNScreen::addSprite(this, "mode_bg.png", {0.5f, 0.5f}, centerPoint_);

    const eng::Point topCentre(0.5f, 1.f);
    auto start = [this](eng::MenuItem* s) { onStartTapped(s); };
    eng::MenuItemSprite* shortButton =
        makeButton("cmm_btn_short_u.png", "cmm_btn_short_d.png", topCentre, {0, 60}, start);
    eng::MenuItemSprite* endlessButton =
        makeButton("cmm_btn_endless_u.png", "cmm_btn_endless_d.png", topCentre, {0, -40}, start);
    if (shortButton) shortButton->setTag(kTagShortButton);
    if (endlessButton) endlessButton->setTag(kTagEndlessButton);
    auto startsGame = [this] { return !isLeaving_ && tapStartsGame(); };
    ZVNScreen::readyGameWhileHeld(shortButton, startsGame);
    ZVNScreen::readyGameWhileHeld(endlessButton, startsGame);
    ZVNScreenTextures::gameNear();  // a game is a tap away, or two by way of the how-to
    eng::MenuItemSprite* topButton = makeButton("cmm_btn_top_u.png", "cmm_btn_top_d.png", topCentre, {0, -134},
                                                [this](eng::MenuItem* s) { onTopTapped(s); });

    // The menu is placed by its origin; its anchor does not move it.
    if (eng::Menu* menu = ZVNScreen::addMenu(this, {shortButton, endlessButton, topButton}, centerPoint_))
        menu->setAnchorPoint(topCentre);
    return true;
}

void ZVNModeLayer::onStartTapped(eng::MenuItem* sender)
{
    if (isLeaving_) return;
    playClick();
    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    // Both mode buttons share this handler: tag 201 gives short mode, while any other tag or a
    // null sender gives endless.
    const bool shortMode = sender && sender->getTag() == kTagShortButton;
    manager->setMode(shortMode ? kGameModeShort : kGameModeEndless);
    playClick();

    if (tapStartsGame()) {
        ZVNScreen::replaceScene(ZVNGameScene::createSharedInstance());
    } else {
        // The first game goes by way of the how-to screen; saved with the next save.
        ZVNCommonInfoEntity* common = manager->getCommonEt();
        // ZVNHowtoLayer::init() reads the second flag to pick its button, so it must be set before
        // that screen is made; the first flag sends later mode taps straight to the game.
        common->setIsExplain(true);
        common->setIsExplainBeforeGame(true);
        ZVNScreen::replaceScene(ZVNHowtoScene::create());
    }
    isLeaving_ = true;
}

void ZVNModeLayer::onTopTapped(eng::MenuItem*)
{
    if (isLeaving_) return;
    playClick();
    ZVNScreen::replaceScene(ZVNTopScene::create());
    isLeaving_ = true;
}
