/*
 * Builds the title screen from the managers' current data and routes its buttons. init reads
 * scores, sound setting and share availability once, so of these only the sound icon is refreshed
 * later, through updateSoundStatus. Start and how-to leave the screen and are guarded by
 * isLeaving_; ranking, sound and share act in place and leave that flag alone. onEnter and onExit
 * pair the host banner with the layer's time on stage.
 */
#include "Scenes/ZVNTopLayer.h"

#include "Config/GameConfig.h"
#include "Entities/ZVNCommonInfoEntity.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Managers/ZVNSnsManager.h"
#include "Platform/OsUtils.h"
#include "Scenes/ZVNHowtoScene.h"
#include "Scenes/ZVNModeScene.h"
#include "Scenes/ZVNScreenHelpers.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using ZVNScreen::makeButton;
using ZVNScreen::playClick;

namespace {

// Sets the total apart from the two best scores, which keep the font's own colour.
const eng::Color3B kTotalColor(210, 210, 210);

// Buttons of each menu follow a running index i.
eng::Point mainMenuSlot(int i) { return {0, 62.f + 52 * i}; }
// Runs rightwards from the menu's origin: the sound button is at x 10, the how-to button at 62.
eng::Point leftMenuSlot(int i) { return {10.f + 52 * i, 0}; }
// Runs leftwards: right edges at -10 for the first button and -62 for the second, matching their
// {1, 0} anchor.
eng::Point shareMenuSlot(int i) { return {-10.f - 52 * i, 0}; }

// hasPlatform() is asked first because a platform may not be set; the build then counts as not
// Android.
bool isAndroidBuild() { return eng::hasPlatform() && eng::platform().targetPlatform() == eng::TargetPlatform::Android; }

}  // namespace

ZVNTopLayer* ZVNTopLayer::create() { return eng::create<ZVNTopLayer>(); }

bool ZVNTopLayer::init()
{
    if (!ZVNBaseLayer::init()) return false;

    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    ZVNSnsManager* sns = ZVNMainManager::getSnsManager();
    ZVNCommonInfoEntity* common = manager->getCommonEt();
    isLeaving_ = false;
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Point c(win.width / 2, win.height / 2);
    centerPoint_ = c;

    ZVNScreen::addSprite(this, "top_bg.png", {0.5f, 0.5f}, c);

    const bool android = isAndroidBuild();
    // Slots count upwards, so ranking (slot 0, y 62) sits below start (slot 1, y 114). With the
    // menu 240 below the centre, their bottom edges are 178 and 126 below it.
    ZVNScreen::addMenu(this,
                       {makeButton(android ? "cmm_btn_rank_and_u.png" : "cmm_btn_rank_u.png",
                                   android ? "cmm_btn_rank_and_d.png" : "cmm_btn_rank_d.png", {0.5f, 0.f},
                                   mainMenuSlot(0), [this](eng::MenuItem* s) { onRankTapped(s); }),
                        makeButton("cmm_btn_start_u.png", "cmm_btn_start_d.png", {0.5f, 0.f}, mainMenuSlot(1),
                                   [this](eng::MenuItem* s) { onGameTapped(s); })},
                       c + eng::Point(0, -240));

    // Kept in a variable because the status icon, a child of the layer and not of the menu, has to
    // land on the same spot.
    const eng::Point leftMenuPos = c + eng::Point(-150, -60);
    ZVNScreen::addMenu(this,
                       {makeButton("cmm_icon_sound_u.png", "cmm_icon_sound_d.png", {0.f, 0.f}, leftMenuSlot(0),
                                   [this](eng::MenuItem* s) { onSoundTapped(s); }),
                        makeButton("cmm_icon_howto_u.png", "cmm_icon_howto_d.png", {0.f, 0.f}, leftMenuSlot(1),
                                   [this](eng::MenuItem* s) { onHowtoTapped(s); })},
                       leftMenuPos);

    // Drawn over the sound button, sharing its bottom-left corner.
    if (eng::Sprite* soundStatus = eng::Sprite::create()) {
        soundStatus->setAnchorPoint({0.f, 0.f});
        soundStatus->setPosition(leftMenuPos + leftMenuSlot(0));
        // updateSoundStatus finds the icon by this tag, so it is added before the first update.
        addChild(soundStatus, 0, kTagSoundStatus);
        // Without a common record the icon shows sound off.
        updateSoundStatus(common && common->getIsSound());
    }

    auto share = [this](eng::MenuItem* s) { onSnsTapped(s); };
    eng::MenuItemSprite* twitter =
        makeButton("cmm_icon_tw_u.png", "cmm_icon_tw_d.png", {1.f, 0.f}, shareMenuSlot(0), share);
    eng::MenuItemSprite* facebook =
        makeButton("cmm_icon_fb_u.png", "cmm_icon_fb_d.png", {1.f, 0.f}, shareMenuSlot(1), share);
    if (twitter) {
        twitter->setTag(kTagTwitterButton);
        // A hidden button keeps its slot: with Twitter off, Facebook stays at slot 1 and a gap
        // remains at the edge.
        twitter->setVisible(sns->twitterEnabled());
    }
    if (facebook) {
        facebook->setTag(kTagFacebookButton);
        facebook->setVisible(sns->facebookEnabled());
    }
    ZVNScreen::addMenu(this, {twitter, facebook}, c + eng::Point(150, -60));

    const eng::Point boardPos = c + eng::Point(0, 80);
    ZVNScreen::addSprite(this, "top_score.png", {0.5f, 1.f}, boardPos);

    // A right-aligned column under the score board: total, short best, endless best.
    ZVNScoreInfoEntity* endless = manager->getScoreEt(kGameModeEndless);
    ZVNScoreInfoEntity* shortRecord = manager->getScoreEt(kGameModeShort);
    // Each row pairs a value with the record that formats it. The total has no record of its own
    // and borrows the endless one; a missing record gives 0 here and an empty text from scoreText.
    const struct {
        ZVNScoreInfoEntity* record;
        double value;
    } rows[] = {
        {endless, manager->getTotalScore()},
        {shortRecord, shortRecord ? shortRecord->getHighScore() : 0},
        {endless, endless ? endless->getHighScore() : 0},
    };
    const float scale = manager->getScale();
    for (int i = 0; i < 3; ++i) {
        // Right edges stand 30 in from the window's right side, not at a distance from the centre.
        // The board hangs from 80 above the centre, so the rows' bottom edges fall at 80 - 42 =
        // 38, then 15, then -8 relative to it.
        eng::LabelBMFont* label = ZVNScreen::makeLabel("fnt_total_score.fnt", scale, {1.f, 0.f},
                                                       {win.width - 30, boardPos.y - 42 - 23.f * i});
        // A label that cannot be made leaves its row blank; the others keep their places.
        if (!label) continue;
        if (i == 0) label->setColor(kTotalColor);
        label->setString(ZVNScreen::scoreText(rows[i].record, rows[i].value));
        addChild(label);
    }

    if (eng::LabelBMFont* version =
            ZVNScreen::makeLabel("fnt_version.fnt", scale, {1.f, 1.f}, c + eng::Point(150, 120))) {
        version->setString(GameConfig::kVersionText);
        addChild(version);
    }

    // The save depends on updateOverScore returning true, so opening the title does not write data
    // each time.
    if (manager->updateOverScore()) manager->saveData();
    return true;
}

void ZVNTopLayer::onEnter()
{
    ZVNBaseLayer::onEnter();
    OsUtils::sharedUtils()->showMyBanner();
    OsUtils::sharedUtils()->hideIcon();
}

void ZVNTopLayer::onExit()
{
    // Undoes onEnter in reverse: the banner goes first, then the base class leaves the stage.
    OsUtils::sharedUtils()->hideMyBanner();
    ZVNBaseLayer::onExit();
}

void ZVNTopLayer::updateSoundStatus(bool isSound)
{
    // init goes on without the icon if its sprite cannot be made, so the lookup may find nothing.
    auto* status = dynamic_cast<eng::Sprite*>(getChildByTag(kTagSoundStatus));
    if (!status) return;
    status->setDisplayFrame(eng::SpriteFrameCache::instance().spriteFrameByName(isSound ? "cmm_icon_sound_on.png"
                                                                                        : "cmm_icon_sound_off.png"));
}

void ZVNTopLayer::onGameTapped(eng::MenuItem*)
{
    if (isLeaving_) return;
    playClick();
    ZVNScreen::replaceScene(ZVNModeScene::create());
    isLeaving_ = true;
}

// Does not set isLeaving_, so the title's other buttons still work afterwards.
void ZVNTopLayer::onRankTapped(eng::MenuItem*)
{
    playClick();
    ZVNMainManager::getGameManager()->showRankView();
}

void ZVNTopLayer::onSoundTapped(eng::MenuItem*)
{
    // Clicks before the switch: audible when turning the sound off, silent when turning it on.
    playClick();
    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    ZVNCommonInfoEntity* common = manager->getCommonEt();
    // With no record to hold the setting, the tap does no more than click.
    if (!common) return;
    common->setIsSound(!common->getIsSound());
    // Saved at once, so the choice does not wait for the next game's save.
    manager->saveData();
    updateSoundStatus(common->getIsSound());
}

void ZVNTopLayer::onHowtoTapped(eng::MenuItem*)
{
    if (isLeaving_) return;
    // Opened from here, the how-to screen shows its top button.
    if (ZVNCommonInfoEntity* common = ZVNMainManager::getGameManager()->getCommonEt())
        common->setIsExplainBeforeGame(false);
    playClick();
    ZVNScreen::replaceScene(ZVNHowtoScene::create());
    isLeaving_ = true;
}

void ZVNTopLayer::onSnsTapped(eng::MenuItem* sender)
{
    // A null sender counts as untagged.
    const int tag = sender ? sender->getTag() : eng::kNoTag;
    playClick();
    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    ZVNSnsManager* sns = ZVNMainManager::getSnsManager();
    if (tag == kTagTwitterButton) {
        // Both services get a comment built at the time of the tap; the two requests differ only
        // in the last argument.
        sns->showTwitterView(manager->getScoreComment(false, true, true, true));
    } else if (tag == kTagFacebookButton) {
        sns->showFacebookView(manager->getScoreComment(false, true, true, false));
    }
}
