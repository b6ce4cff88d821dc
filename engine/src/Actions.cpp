// The simple actions: interval and instant bases, movement, scale, rotation,
// fades, delay, Bézier curves, frame animation and call-backs.
#include "engine/Actions.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Keeps the concrete type, so a factory can register a new action and return it in one expression
// without a cast.
template <class T>
T* autoreleased(T* action)
{
    action->autorelease();
    return action;
}

// Clamping comes before the narrowing cast, so a progress outside 0 to 1 cannot wrap around.
// Halfway from 0 to 255 is 127.5, which rounds to 128.
std::uint8_t opacityBetween(std::uint8_t from, std::uint8_t to, float t)
{
    const float value = from + (static_cast<float>(to) - from) * t;
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.f, 255.f)));
}

}  // namespace

// --- bases --------------------------------------------------------------------

void Action::startWithTarget(Node* target) { target_ = target; }

// The null target is what the update methods below test, and what tells a composite's loop that it
// was stopped from a call-back.
void Action::stop() { target_ = nullptr; }

void IntervalAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0;
}

// The elapsed time is left unclamped while the progress stops at 1. With a duration of 1, an
// elapsed 0.9 and a step of 0.25, update() gets 1 and elapsed_ becomes 1.15; RepeatForever carries
// the extra 0.15 into its next run. A zero duration goes straight to 1, which avoids the division.
void IntervalAction::step(float dt)
{
    elapsed_ += dt;
    // Progress from the total elapsed time, so many small steps do not drift.
    update(duration_ > 0.f ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.f);
}

// Clearing the flag lets the same action fire again on each run of a repeat.
void InstantAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float)
{
    done_ = true;  // first, so a call-back that re-runs this action is not cut short
    update(1.f);
}

// --- movement, scale, rotation ----------------------------------------------

MoveTo* MoveTo::create(float duration, const Point& position) { return autoreleased(new MoveTo(duration, position)); }

// The start is read when the action begins, not when it is created, so in a Sequence the move sets
// out from where the previous child left the node.
void MoveTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t)
{
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

MoveBy* MoveBy::create(float duration, const Point& delta) { return autoreleased(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}

// Computed from the stored start, so it overwrites position changes made by others meanwhile; of
// two such moves in one Spawn, the later child wins. From x = 10 with a delta of 100, progress
// 0.25 gives 35.
void MoveBy::update(float t)
{
    if (target_) target_->setPosition(start_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return autoreleased(new ScaleTo(duration, scale, scale)); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

RotateTo* RotateTo::create(float duration, float degrees) { return autoreleased(new RotateTo(duration, degrees)); }

void RotateTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation();
}

// Plain interpolation with no search for the shorter way round: from 350 to 10 degrees the node
// turns back through 340.
void RotateTo::update(float t)
{
    if (target_) target_->setRotation(start_ + (end_ - start_) * t);
}

// --- fades and delay ----------------------------------------------------------

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }

// Starts from 0 whatever the node's opacity was, so a half-visible node drops to transparent at
// the first small step.
void FadeIn::update(float t)
{
    if (target_) target_->setOpacity(opacityBetween(0, 255, t));
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (target_) target_->setOpacity(opacityBetween(start_, end_, t));
}

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }

// --- Bézier -------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config)
{
    return autoreleased(new BezierBy(duration, config, false));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    return autoreleased(new BezierTo(duration, config, true));
}

void BezierBy::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t)
{
    if (!target_) return;
    // Control points relative to the start; absolute ones are made relative.
    const Point origin = absolute_ ? start_ : Point();
    // With absolute points, a start at x = 100 and an end at x = 300 give a relative end of 200.
    const Point c1 = config_.controlPoint1 - origin;
    const Point c2 = config_.controlPoint2 - origin;
    const Point end = config_.endPosition - origin;
    const float u = 1.f - t;
    // Cubic Bézier weights. The start point's own weight is missing because it is the origin here.
    // At t = 0.5 they are 0.375, 0.375 and 0.125.
    const float w1 = 3.f * u * u * t, w2 = 3.f * u * t * t, w3 = t * t * t;
    target_->setPosition(start_ + c1 * w1 + c2 * w2 + end * w3);
}

// --- frame animation ------------------------------------------------------------

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame)
{
    auto* animation = new Animation;
    for (SpriteFrame* frame : frames) {
        // Dropping nulls here means Animate::update() can pass on any stored frame unchecked.
        if (frame)
            animation->frames_.push(frame);
        else
            logLine("Animation::create(): null frame skipped");
    }
    animation->delay_ = delayPerFrame;
    return autoreleased(animation);
}

// Dereferences the animation at once, so create() has to reject null first.
Animate::Animate(Animation* a) : IntervalAction(a->getDuration()), animation_(a) {}

Animate* Animate::create(Animation* animation)
{
    if (!animation) {
        logLine("Animate::create(): animation is null");
        return nullptr;
    }
    return autoreleased(new Animate(animation));
}

void Animate::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    // No frame has index -1, so the update below sets the first frame even if the last run ended
    // on it.
    shown_ = -1;
    if (!dynamic_cast<Sprite*>(target)) logLine("Animate: target is not a sprite");
    update(0.f);  // the first frame shows as soon as the animation starts
}

// A target that is null or no sprite shows nothing, yet the action still takes its time. With 4
// frames, t = 0.5 gives index 2; t = 1 gives 4, clamped to 3, so the last frame stays.
void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const int count = static_cast<int>(frames.count());
    // Frame i from i × delay on. The tolerance (1/10000 of a frame) keeps a
    // frame that is due exactly now from showing a frame late through rounding.
    const int index = std::clamp(static_cast<int>(std::floor(static_cast<double>(t) * count + 1e-4)), 0, count - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite->setDisplayFrame(frames.at(static_cast<std::size_t>(index)));
}

// --- call-backs -----------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) { return autoreleased(new CallFunc(std::move(fn))); }

// Ignores the progress: each call fires. Spawn calls this directly, without step(), and relies on
// its own finished flags to avoid firing twice. An empty function is skipped, since calling one
// would throw.
void CallFunc::update(float)
{
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return autoreleased(new CallFuncN(std::move(fn))); }

void CallFuncN::update(float)
{
    if (fn_) fn_(target_);
}

}  // namespace eng
