/*
 * Moves a cat made of seven part sprites between sleep, pre-awake and awake. init builds the parts
 * from kParts, lets initAction prepare the animations and then enters sleep; from there on the
 * parts are looked up by tag, and one that is not found is skipped. Each state entry compares
 * state_ first, then stops, pauses or resumes part actions and changes the face. preawakeAndSleep
 * and awakeAndSleep add a one-shot timer whose onSleep brings the cat back to sleep.
 */
#include "Parts/ZVNCatSprite.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

namespace {

// init uses the tag as lookup key and as z-order, so changing a tag also moves the part in depth.
// The ear is created fourth, yet its tag 5 draws it above the foreleg (3) and hindleg (4).
struct PartSpec {
    int tag;
    const char* firstFrame;
};

// Creation order of the parts; each part's z-order equals its tag.
constexpr PartSpec kParts[] = {
    {ZVNCatSprite::kTagBody, "ps_game_cat_body01.png"},       {ZVNCatSprite::kTagFace, "ps_game_cat_sleep.png"},
    {ZVNCatSprite::kTagMouth, "ps_game_cat_mouth01.png"},     {ZVNCatSprite::kTagEar, "ps_game_cat_ear01.png"},
    {ZVNCatSprite::kTagForeleg, "ps_game_cat_foreleg01.png"}, {ZVNCatSprite::kTagHindleg, "ps_game_cat_hindleg01.png"},
    {ZVNCatSprite::kTagAwakeEffect, "ps_game_eff_awake.png"},
};

// A part without its frame still exists (empty), so the states can drive it.
eng::Sprite* makePart(const char* frameName)
{
    if (eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frameName)) return sprite;
    return eng::Sprite::create();
}

// A null node, a node that is no sprite or an unknown frame name leaves the current picture as it
// is.
void showFrame(eng::Node* node, const char* frameName)
{
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    if (!sprite) return;
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().spriteFrameByName(frameName))
        sprite->setDisplayFrame(frame);
}

}  // namespace

ZVNCatSprite* ZVNCatSprite::create() { return eng::create<ZVNCatSprite>(); }

bool ZVNCatSprite::init()
{
    if (!eng::Sprite::init()) return false;
    // Must not be the sleep state here: the sleep() call below would return at its first test and
    // skip its setup of the parts.
    state_ = kCatStateNone;
    lastPreAwakeTime_ = 0.f;
    lastAwakeTime_ = 0.f;
    for (const PartSpec& part : kParts) {
        eng::Sprite* sprite = makePart(part.firstFrame);
        if (sprite) addChild(sprite, part.tag, part.tag);
    }
    if (eng::Node* effect = getChildByTag(kTagAwakeEffect)) effect->setVisible(false);
    initAction();
    sleep();
    return true;
}

ZVNCatSprite::~ZVNCatSprite()
{
    preAwakeAction_.reset();
    earAction_.reset();
    awakeShakeAction_.reset();
}

CatState ZVNCatSprite::getState() { return state_; }
// Stores the value only; no part changes. After setState(kCatStateAwake), a call of awake()
// returns at once.
void ZVNCatSprite::setState(CatState state) { state_ = state; }
float ZVNCatSprite::getLastPreAwakeTime() { return lastPreAwakeTime_; }
void ZVNCatSprite::setLastPreAwakeTime(float t) { lastPreAwakeTime_ = t; }
float ZVNCatSprite::getLastAwakeTime() { return lastAwakeTime_; }
void ZVNCatSprite::setLastAwakeTime(float t) { lastAwakeTime_ = t; }

void ZVNCatSprite::sleep()
{
    if (state_ == kCatStateSleep) return;
    eng::logLine("★ステータス：sleep");
    if (eng::Node* body = getChildByTag(kTagBody)) body->resumeSchedulerAndActions();
    if (eng::Node* face = getChildByTag(kTagFace)) {
        // The pre-awake action may still be running on the face and could replace the sleeping
        // frame set next.
        face->stopAllActions();
        showFrame(face, "ps_game_cat_sleep.png");
    }
    if (eng::Node* mouth = getChildByTag(kTagMouth)) mouth->resumeSchedulerAndActions();
    if (eng::Node* effect = getChildByTag(kTagAwakeEffect)) effect->setVisible(false);
    state_ = kCatStateSleep;
}

// The time is stored on a real entry only: preAwake(3) followed by preAwake(5) keeps 3.
void ZVNCatSprite::preAwake(float playTime)
{
    if (state_ == kCatStatePreAwake) return;
    eng::logLine("★ステータス：preawake");
    if (eng::Node* face = getChildByTag(kTagFace)) {
        // One stored action object serves every entry, so what runs on the face is stopped before
        // it is started again.
        face->stopAllActions();
        if (preAwakeAction_) face->runAction(preAwakeAction_.get());
    }
    if (eng::Node* mouth = getChildByTag(kTagMouth)) mouth->pauseSchedulerAndActions();
    if (eng::Node* ear = getChildByTag(kTagEar)) {
        ear->stopAllActions();
        if (earAction_) ear->runAction(earAction_.get());
    }
    if (eng::Node* effect = getChildByTag(kTagAwakeEffect)) effect->setVisible(false);
    state_ = kCatStatePreAwake;
    lastPreAwakeTime_ = playTime;
}

void ZVNCatSprite::awake(float playTime)
{
    // This test has to precede unscheduleAllSelectors: a repeated call would otherwise drop the
    // timer that ends the current awakening.
    if (state_ == kCatStateAwake) return;
    eng::logLine("★ステータス：awake");
    // Drops a pending return to sleep: the awakening gets a timer of its own.
    unscheduleAllSelectors();
    if (eng::Node* body = getChildByTag(kTagBody)) body->pauseSchedulerAndActions();
    if (eng::Node* face = getChildByTag(kTagFace)) {
        face->stopAllActions();
        showFrame(face, "ps_game_cat_awake.png");
    }
    if (eng::Node* mouth = getChildByTag(kTagMouth)) mouth->pauseSchedulerAndActions();
    if (eng::Node* effect = getChildByTag(kTagAwakeEffect)) {
        effect->setPosition(0.f, 0.f);
        effect->setVisible(true);
        if (awakeShakeAction_) effect->runAction(awakeShakeAction_.get());
    }
    state_ = kCatStateAwake;
    lastAwakeTime_ = playTime;
}

// Repeated calls do not extend the state. With 3 seconds asked at time 10 and again at time 11,
// the cat falls asleep at 13, not 14.
void ZVNCatSprite::preawakeAndSleep(float seconds, float playTime)
{
    preAwake(playTime);
    // A pending return to sleep is kept with its remaining time.
    scheduleOnce(&ZVNCatSprite::onSleep, seconds);
}

void ZVNCatSprite::awakeAndSleep(float seconds, float playTime)
{
    // Comes before scheduleOnce, because awake() clears the cat's timers and would remove one
    // armed earlier.
    awake(playTime);
    scheduleOnce(&ZVNCatSprite::onSleep, seconds);
}

void ZVNCatSprite::onSleep(float) { sleep(); }

// Parts have timers and actions of their own, so pausing the cat alone would leave them moving.
// The pending return to sleep halts with the cat's timers.
void ZVNCatSprite::pause()
{
    pauseSchedulerAndActions();
    for (const auto& child : getChildren()) child->pauseSchedulerAndActions();
}

void ZVNCatSprite::resume()
{
    resumeSchedulerAndActions();
    for (const auto& child : getChildren()) child->resumeSchedulerAndActions();
}
