/*
 * Builds the HUD once in init() and then keeps it current by polling the play layer in onUpdate().
 * The centre labels share one sprite: showLabel() assembles a sequence and setLabelSpr() runs it
 * in place of whatever label was active. The ready label's callback shows the start label and
 * calls the scene's onStart(); the ending labels lead to onGameoverEnded() in the same way. score_
 * is the latest polled value, displayScore_ counts up towards it and shownScore_ is what the label
 * last received.
 */
#include "Scenes/ZVNGameInfoLayer.h"

#include "Entities/ZVNScoreInfoEntity.h"
#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"
#include "Managers/ZVNSoundManager.h"
#include "Parts/ZVNTimeSprite.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGameScene.h"
#include "Scenes/ZVNScreenHelpers.h"
#include "Utils/ZVNUtils.h"

#include "engine/ActionComposites.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr float kUpdateInterval = 0.03f;
constexpr double kShortModeSeconds = 60.0;

bool isShortMode() { return ZVNMainManager::getGameManager()->getMode() == kGameModeShort; }

}  // namespace

ZVNGameInfoLayer* ZVNGameInfoLayer::create() { return eng::create<ZVNGameInfoLayer>(); }

ZVNGameInfoLayer::~ZVNGameInfoLayer()
{
    // The label's callbacks point at this layer; they must not outlive it.
    if (labelSprite_) labelSprite_->stopAllActions();
}

bool ZVNGameInfoLayer::init()
{
    if (!ZVNBaseLayer::init()) return false;

    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    const eng::Size win = eng::Director::instance().getWinSize();
    centerPoint_ = ZVNUtils::getCenterPos();
    score_ = 0;
    displayScore_ = 0;
    // Makes the first tick write the label even though the score is still 0.
    hasShownScore_ = false;
    isShown30sec_ = false;
    isShown10sec_ = false;
    // Emptied first so that the list holds just the three steps pushed below.
    labelActions_.clear();

    scoreLabel_ = eng::LabelBMFont::create("", "fnt_score.fnt");
    if (scoreLabel_) {
        scoreLabel_->setScale(manager->getScale());
        // Anchored at the right edge, so a longer score grows to the left.
        scoreLabel_->setAnchorPoint({1.f, 0.f});
        scoreLabel_->setPosition(centerPoint_.x + 135, win.height - 100);
        addChild(scoreLabel_, 0, kTagScoreLabel);
    }

    timeSprite_ = ZVNTimeSprite::create();
    if (timeSprite_) {
        addChild(timeSprite_, 6, kTagTimeGauge);
        timeSprite_->setPosition(centerPoint_.x - 71, win.height - 84);
        // The maximum equals the round's 60 seconds, so the number in the gauge reads as seconds
        // left.
        timeSprite_->setValue(60);
    }

    const bool shortMode = isShortMode();
    // In the other mode the gauge exists but stays hidden, and onUpdate() returns before touching
    // it.
    if (!shortMode && timeSprite_) timeSprite_->setVisible(false);
    eng::Sprite* badge =
        eng::Sprite::createWithSpriteFrameName(shortMode ? "game_mode_short.png" : "game_mode_endless.png");
    if (badge) {
        badge->setAnchorPoint({1.f, 1.f});
        badge->setPosition(centerPoint_.x + 139, win.height - 52);
        addChild(badge);
    }

    eng::MenuItemSprite* pauseButton = eng::MenuItemSprite::createWithFrameNames(
        "cmm_icon_pause_u.png", "cmm_icon_pause_d.png", [this](eng::MenuItem* sender) { onBackClicked(sender); });
    eng::Menu* pauseMenu = pauseButton ? eng::Menu::create({pauseButton}) : eng::Menu::create();
    if (pauseButton) {
        pauseButton->setTag(kTagPauseButton);
        pauseButton->setAnchorPoint({0.f, 1.f});
        pauseButton->setPosition(0, 0);
    }
    if (pauseMenu) {
        pauseMenu->setPosition(10, win.height - 60);
        addChild(pauseMenu, 0, kTagPauseMenu);
    }

    // Starts without an image; showLabel() sets the frame.
    labelSprite_ = eng::Sprite::create();
    if (labelSprite_) {
        labelSprite_->setPosition(centerPoint_);
        addChild(labelSprite_, 0, kTagLabelSprite);
    }

    // Appear, hold and vanish take 0.2 + 0.6 + 0.2 = 1 s. The first step shrinks the label to 1.0
    // from the 1.5 set in setLabelSpr().
    labelActions_.push(eng::Spawn::create({eng::ScaleTo::create(0.2f, 1.0f), eng::FadeTo::create(0.2f, 255)}));
    labelActions_.push(eng::DelayTime::create(0.6f));
    labelActions_.push(eng::Spawn::create({eng::ScaleTo::create(0.2f, 0.9f), eng::FadeTo::create(0.2f, 0)}));

    updateActBtn(true);
    schedule(&ZVNGameInfoLayer::onUpdate, kUpdateInterval);
    return true;
}

void ZVNGameInfoLayer::onEnter() { ZVNBaseLayer::onEnter(); }

void ZVNGameInfoLayer::onExit() { ZVNBaseLayer::onExit(); }

void ZVNGameInfoLayer::keyBackClicked()
{
    ZVNGameScene* scene = ZVNScreen::gameSceneOf(this);
    if (!scene) return;
    const GameState state = scene->getState();
    // A first press during play pauses; a second press, now in the paused state, reaches the base
    // layer's exit command.
    if (state == kGameStatePaused || state == kGameStateOver) {
        eng::log("戻るボタン：アプリを終了します。");
        ZVNBaseLayer::keyBackClicked();
    } else {
        eng::log("戻るボタン：ポーズします。");
        scene->onPause();
    }
}

// --- centre labels ------------------------------------------------------

void ZVNGameInfoLayer::setLabelSpr(eng::Sprite* sprite, const std::vector<eng::Action*>& actions)
{
    if (!sprite) return;
    sprite->setScale(1.5f);
    sprite->setOpacity(0);
    // Stopping the old sequence also drops its callback, so a label replaced before its end never
    // reports to the scene.
    sprite->stopAllActions();
    sprite->runAction(eng::Sequence::create(actions));
}

void ZVNGameInfoLayer::showLabel(const char* frameName, float leadIn, void (ZVNGameInfoLayer::*onEnded)())
{
    if (!labelSprite_) return;
    std::vector<eng::Action*> steps;
    // Room for the stored steps plus the optional lead-in and callback.
    steps.reserve(labelActions_.count() + 2);
    if (leadIn > 0) steps.push_back(eng::DelayTime::create(leadIn));
    for (const auto& step : labelActions_) steps.push_back(step.get());
    // The callback comes last, so a new label started from inside it cuts off no remaining step.
    if (onEnded) steps.push_back(eng::CallFunc::create([this, onEnded] { (this->*onEnded)(); }));

    labelSprite_->setDisplayFrame(eng::SpriteFrameCache::instance().spriteFrameByName(frameName));
    setLabelSpr(labelSprite_, steps);
}

void ZVNGameInfoLayer::showLabelReady()
{
    // The 0.3 s lead-in plus the 1 s label means the callback comes after about 1.3 s.
    showLabel("game_control_ready.png", 0.3f, &ZVNGameInfoLayer::onShowLabelStartEnded);
}

void ZVNGameInfoLayer::showLabelStart() { showLabel("game_control_start.png", 0.f, nullptr); }

void ZVNGameInfoLayer::showLabelGameover()
{
    showLabel("game_control_over.png", 0.f, &ZVNGameInfoLayer::onShowLabelFinishEnded);
}

void ZVNGameInfoLayer::showLabelFinish()
{
    showLabel("game_control_finish.png", 0.f, &ZVNGameInfoLayer::onShowLabelFinishEnded);
}

void ZVNGameInfoLayer::showLabelTimeisup()
{
    showLabel("game_control_timeisup.png", 0.f, &ZVNGameInfoLayer::onShowLabelFinishEnded);
}

void ZVNGameInfoLayer::onShowLabelStartEnded()
{
    // The game starts while the start label is still on screen, not after it.
    showLabelStart();
    if (ZVNGameScene* scene = ZVNScreen::gameSceneOf(this)) scene->onStart();
}

void ZVNGameInfoLayer::onShowLabelFinishEnded()
{
    if (ZVNGameScene* scene = ZVNScreen::gameSceneOf(this)) scene->onGameoverEnded();
}

// --- pause and resume ---------------------------------------------------

void ZVNGameInfoLayer::pauseGame()
{
    pauseSchedulerAndActions();
    // Pausing the label sprite freezes its sequence, so a pending callback waits for resumeGame().
    // Grandchildren such as the pause button are not reached.
    for (const auto& child : getChildren()) child->pauseSchedulerAndActions();
}

void ZVNGameInfoLayer::resumeGame()
{
    resumeSchedulerAndActions();
    for (const auto& child : getChildren()) child->resumeSchedulerAndActions();
}

void ZVNGameInfoLayer::onBackClicked(eng::MenuItem*)
{
    ZVNMainManager::getSoundManager()->playEff(kSoundEffClick);
    if (ZVNGameScene* scene = ZVNScreen::gameSceneOf(this)) scene->onPause();
}

// --- polling the play layer -----------------------------------------------

void ZVNGameInfoLayer::onUpdate(float)
{
    ZVNGameScene* scene = ZVNScreen::gameSceneOf(this);
    ZVNGameMainLayer* play = scene ? scene->getMainLayer() : nullptr;
    // Outside a game scene, or before it has a play layer, the tick changes nothing.
    if (!play) return;

    score_ = play->getScore();
    // Close a fifth of the gap per tick; snap once the step is under half a point.
    const double step = (score_ - displayScore_) * static_cast<double>(0.2f);
    // A falling score gives a negative step and so snaps at once. A rise from 0 to 100 shows about
    // 20, then 36, then 48.8, and snaps when the gap is below 2.5.
    if (step < 0.5) {
        displayScore_ = score_;
    } else {
        displayScore_ += step;
    }

    ZVNGameManager* manager = ZVNMainManager::getGameManager();
    // The text only changes with the shown value; formatting it again would be wasted work.
    if (scoreLabel_ && (!hasShownScore_ || displayScore_ != shownScore_)) {
        // The endless record serves as the formatter in both modes. If it is null, the flag and
        // shown value stay as they were and the next tick tries again.
        if (ZVNScoreInfoEntity* record = manager->getScoreEt(kGameModeEndless)) {
            scoreLabel_->setString(record->getFormattedScore(displayScore_, true));
            shownScore_ = displayScore_;
            hasShownScore_ = true;
        }
    }

    if (manager->getMode() != kGameModeShort) return;
    // At a play time of 45 s, 15 s remain and the gauge gets 25 percent. Past 60 s the value turns
    // negative and the gauge clamps it to 0.
    const float remaining = static_cast<float>(kShortModeSeconds - play->getTime());
    if (timeSprite_) timeSprite_->setPercentage(remaining / 60 * 100);

    // Placed after the score and gauge updates, so those also run in other states while warnings
    // wait for play.
    if (scene->getState() != kGameStatePlaying) return;
    // Ticks rarely land on exactly 30, hence the comparison with <=; the flag limits the warning
    // to one showing.
    if (!isShown30sec_ && remaining <= 30) {
        isShown30sec_ = true;
        showWarning("game_control_30sec.png");
        // At most one warning starts per tick. If both are due, the 10-second one replaces this
        // one on the next tick.
        return;
    }
    if (!isShown10sec_ && remaining <= 10) {
        isShown10sec_ = true;
        showWarning("game_control_10sec.png");
    }
}

// Has no callback, so the scene is not told when a warning ends.
void ZVNGameInfoLayer::showWarning(const char* frameName) { showLabel(frameName, 0.f, nullptr); }

// Lasts only until the next tick that finds a play layer, which overwrites score_ with the polled
// value.
void ZVNGameInfoLayer::updateScore(double score) { score_ = score; }

void ZVNGameInfoLayer::updateActBtn(bool) {}
