/*
 * Builds the result panel once and fills it from the game manager when a round ends. init()
 * creates the pictures, labels and buttons; showResult() then resets colours and hides badge and
 * hint, writes the scores, celebrates a new best and may open the review prompt. The finished game
 * must already be in the score record by then, because the new-best test compares the last score
 * with the stored high score. Flags for sharing and reviewing live in the common entity and are
 * saved as soon as they change.
 */
#include "Scenes/ZVNGameResultLayer.h"

#include "Entities/ZVNCommonInfoEntity.h"
#include "Entities/ZVNScoreInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Managers/ZVNSnsManager.h"
#include "Managers/ZVNSoundManager.h"
#include "Platform/OsUtils.h"
#include "Scenes/ZVNGameScene.h"
#include "Scenes/ZVNScreenHelpers.h"

#include "engine/ActionComposites.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"

#include <vector>

namespace {

const eng::Color3B kPink(255, 160, 193);
const eng::Color3B kOffWhite(245, 245, 245);
constexpr int kReviewPlayCount = 30;

}  // namespace

using ZVNScreen::addMenu;
using ZVNScreen::makeButton;
using ZVNScreen::playClick;
using ZVNScreen::scoreText;

ZVNGameResultLayer* ZVNGameResultLayer::create() { return eng::create<ZVNGameResultLayer>(); }

bool ZVNGameResultLayer::init()
{
    if (!eng::Layer::init()) return false;

    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    ZVNSnsManager* sns = ZVNMainManager::getSnsManager();
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Point c(win.width / 2, win.height / 2);
    centerPoint_ = c;
    const float scale = manager->getScale();

    const eng::Point centre(0.5f, 0.5f);
    ZVNScreen::addSprite(this, "game_bg_black.png", centre, c);
    ZVNScreen::addSprite(this, "result_bg.png", centre, c);
    // Any mode other than short gets the endless picture.
    ZVNScreen::addSprite(this, manager->getMode() == kGameModeShort ? "result_short.png" : "result_endless.png", centre,
                         c);

    addMenu(this,
            {makeButton("cmm_btn_top_w_u.png", "cmm_btn_top_w_d.png", {1.f, 0.f}, {-5, -228},
                        [this](eng::MenuItem* s) { onTopTapped(s); }),
             makeButton("cmm_btn_retry_w_u.png", "cmm_btn_retry_w_d.png", {0.f, 0.f}, {5, -228},
                        [this](eng::MenuItem* s) { onRestartTapped(s); }),
             makeButton("cmm_btn_more_games_u.png", "cmm_btn_more_games_d.png", {0.5f, 1.f}, {0, -92},
                        [this](eng::MenuItem* s) { onMoreGamesTapped(s); })},
            c);

    // Share buttons right to left from the panel's top-right corner.
    auto share = [this](eng::MenuItem* s) { onSnsTapped(s); };
    // Buttons stand 54 apart: this one at x = 140, the next at 140 - 54 = 86. Both use the same
    // callback.
    twitterButton_ = makeButton("cmm_icon_tw_u.png", "cmm_icon_tw_d.png", {1.f, 1.f}, {140 - 54 * 0, 175}, share);
    facebookButton_ = makeButton("cmm_icon_fb_u.png", "cmm_icon_fb_d.png", {1.f, 1.f}, {140 - 54 * 1, 175}, share);
    if (twitterButton_) {
        // onSnsTapped() tells the two buttons apart by this tag.
        twitterButton_->setTag(kTagTwitterButton);
        // A disabled service is hidden but keeps its place, so the other button does not move up.
        twitterButton_->setVisible(sns->twitterEnabled());
    }
    if (facebookButton_) {
        facebookButton_->setTag(kTagFacebookButton);
        facebookButton_->setVisible(sns->facebookEnabled());
    }
    addMenu(this, {twitterButton_.get(), facebookButton_.get()}, c);

    const eng::Point rightBottom(1.f, 0.f);
    // Anchored at the bottom right, so longer numbers grow to the left and the three labels stay
    // flush at 130 right of centre.
    scoreLabel_ = ZVNScreen::makeLabel("fnt_score.fnt", scale, rightBottom, c + eng::Point(130, 72));
    if (scoreLabel_) addChild(scoreLabel_, 0, kTagScoreLabel);
    bestLabel_ = ZVNScreen::makeLabel("fnt_score.fnt", scale * 0.5f, rightBottom, c + eng::Point(130, 44));
    if (bestLabel_) addChild(bestLabel_, 0, kTagBestLabel);
    totalLabel_ = ZVNScreen::makeLabel("fnt_score.fnt", scale * 0.5f, rightBottom, c + eng::Point(130, 22));
    if (totalLabel_) {
        // Set once here; showResult() resets only the colours of the score and best labels.
        totalLabel_->setColor(kOffWhite);
        addChild(totalLabel_, 0, kTagTotalLabel);
    }

    newBestBadge_ = eng::Sprite::createWithSpriteFrameName("result_score_update.png");
    if (newBestBadge_) {
        newBestBadge_->setPosition(c + eng::Point(-106, 145));
        addChild(newBestBadge_, 0, kTagNewBestBadge);
    }

    shareHint_ = eng::Sprite::createWithSpriteFrameName("result_score_sns.png");
    if (shareHint_) {
        shareHint_->setAnchorPoint({1.f, 1.f});
        shareHint_->setPosition(c + eng::Point(140, 141));
        // Order 10 draws the hint above the labels and the badge, which are added at 0.
        addChild(shareHint_, 10, kTagShareHint);
        // Blinks in a cycle of 2.1 seconds: down to opacity 100, back to 255, then a pause. It is
        // started once here, and later code only switches the visibility.
        shareHint_->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::FadeTo::create(0.8f, 100), eng::FadeTo::create(0.8f, 255), eng::DelayTime::create(0.5f)})));
    }
    return true;
}

// Resets first, because the steps after it only ever switch badge and hint on. Without that, a new
// best from an earlier round would still show.
void ZVNGameResultLayer::showResult()
{
    if (scoreLabel_) scoreLabel_->setColor(kPink);
    if (bestLabel_) bestLabel_->setColor(kOffWhite);
    if (newBestBadge_) newBestBadge_->setVisible(false);
    if (shareHint_) shareHint_->setVisible(false);
    onUpdateScoreEnd();
    showEnd();
}

void ZVNGameResultLayer::onUpdateScoreEnd()
{
    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    ZVNScoreInfoEntity* record = manager->getActiveScoreEt();
    // The total is formatted with the endless record whatever mode was played, so both records are
    // needed. If either is missing, the labels keep their text and nothing is saved here.
    ZVNScoreInfoEntity* endless = manager->getScoreEt(kGameModeEndless);
    if (!record || !endless) return;

    if (scoreLabel_) scoreLabel_->setString(scoreText(record, record->getLastScore()));
    if (bestLabel_) bestLabel_->setString(scoreText(record, record->getHighScore()));
    if (totalLabel_) totalLabel_->setString(scoreText(endless, manager->getTotalScore()));

    // A tie with the best counts as a new best.
    if (record->getHighScore() > 0 && record->getHighScore() == record->getLastScore()) {
        if (scoreLabel_) scoreLabel_->setColor(kPink);
        if (bestLabel_) bestLabel_->setColor(kPink);
        // In the first game any score above zero equals the best: a 50 gives last 50, best 50,
        // play count 1. The labels turn pink, but badge and clap wait for a later game.
        if (record->getPlayCount() > 1) showNewBest();
    }

    // Writes to storage only when the manager reports a change.
    if (manager->updateOverScore()) manager->saveData();
}

void ZVNGameResultLayer::showNewBest()
{
    if (newBestBadge_) {
        newBestBadge_->setVisible(true);
        // Starts large and transparent, shrinks to 0.9 while fading in, then settles at 1.0, 0.4
        // seconds in all. Scale and opacity must be set here, as a previous run leaves them at 1.0
        // and 255.
        newBestBadge_->setScale(1.5f);
        newBestBadge_->setOpacity(0);
        newBestBadge_->runAction(eng::Sequence::create(
            {eng::Spawn::create({eng::ScaleTo::create(0.2f, 0.9f), eng::FadeTo::create(0.2f, 255)}),
             eng::ScaleTo::create(0.2f, 1.0f)}));
    }
    ZVNCommonInfoEntity* common = ZVNMainManager::getGameManager()->getCommonEt();
    // Shown only until the player has shared once, and tied to the Twitter button being available.
    if (shareHint_ && common && !common->getIsSnsPosted())
        shareHint_->setVisible(ZVNMainManager::getSnsManager()->twitterEnabled());
    ZVNMainManager::getSoundManager()->playEff(kSoundEffHandclap);
}

void ZVNGameResultLayer::showEnd()
{
    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    // Taken from the manager, unlike the new-best test, which asks the active record for its own
    // count.
    const int playCount = manager->getPlayCount();
    eng::log("プレイ回数： %d", playCount);

    ZVNCommonInfoEntity* common = manager->getCommonEt();
    if (common && !common->getIsReview() && playCount >= kReviewPlayCount) {
        // Marked and saved before the prompt opens, so it comes up once even if the app is closed
        // while it shows. The test is inclusive: 29 games do not trigger it, 30 do.
        common->setIsReview(true);
        manager->saveData();
        manager->showReviewView();
    }
}

void ZVNGameResultLayer::onRestartTapped(eng::MenuItem*)
{
    playClick();
    // Does nothing beyond the click when the layer is not inside a game scene.
    if (ZVNGameScene* scene = ZVNScreen::gameSceneOf(this)) scene->onRestart();
}

void ZVNGameResultLayer::onTopTapped(eng::MenuItem*)
{
    playClick();
    if (ZVNGameScene* scene = ZVNScreen::gameSceneOf(this)) scene->onGotoTop();
}

void ZVNGameResultLayer::onMoreGamesTapped(eng::MenuItem*)
{
    playClick();
    OsUtils::sharedUtils()->showAdGameFeatView();
}

void ZVNGameResultLayer::onSnsTapped(eng::MenuItem* sender)
{
    // A missing sender gives a tag that matches neither button, so no share view opens.
    const int tag = sender ? sender->getTag() : eng::kNoTag;
    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    ZVNCommonInfoEntity* common = manager->getCommonEt();
    // The first tap on either button counts as shared, posted or not.
    if (common && !common->getIsSnsPosted()) {
        if (shareHint_) shareHint_->setVisible(false);
        common->setIsSnsPosted(true);
        // Stored before the share view opens, so the hint stays away in later rounds and after a
        // restart.
        manager->saveData();
    }
    playClick();

    ZVNSnsManager* sns = ZVNMainManager::getSnsManager();
    if (tag == kTagTwitterButton) {
        sns->showTwitterView(manager->getScoreComment(true, true, true, true));
    } else if (tag == kTagFacebookButton) {
        sns->showFacebookView(manager->getScoreComment(true, true, true, false));
    }
}
