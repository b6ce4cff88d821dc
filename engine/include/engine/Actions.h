// Timed actions that change a node over time.
//
// An action runs on one node at a time (Node::runAction). Interval actions
// compute their progress from the total elapsed time, so they do not drift:
// at each frame update(t) is called with t = min(1, elapsed / duration).
// Actions advance in the frame's action step, after the per-frame updates and
// timers. An action's time starts when it is run: one run during a frame (from
// an update, a timer or an action call-back) takes its first step in the next
// frame, one run between frames (at set-up, from input) in the frame that
// follows, so a 0.4 s action ends 24 frames of 1/60 s after it was run.
//
// A retained action can be run again; running restarts it from its beginning.
// Actions may appear in several sequences as long as only one of them runs at
// a time.
//
// Every create() returns a new auto-released action (never null unless the
// header says so); a duration of 0 or less completes at the first step.
//
// | action                  | what it does to its node over `duration`                      |
// |-------------------------|---------------------------------------------------------------|
// | MoveTo / MoveBy         | position to a point / by an offset from where it starts       |
// | ScaleTo                 | scale (both axes, or each) to the given value                 |
// | RotateTo                | rotation straight to the given degrees (no wrap-around)       |
// | FadeIn / FadeTo         | opacity from 0 to 255 / from the current value to the given   |
// | DelayTime               | nothing: waits (the spacer of a Sequence)                     |
// | BezierBy / BezierTo     | position along a cubic curve, points relative / absolute      |
// | Animate (of Animation)  | a sprite's frames one after another, keeping the last         |
// | CallFunc / CallFuncN    | calls a function at once (CallFuncN passes the node)          |
// | Sequence, Spawn, Repeat, RepeatForever (ActionComposites.h) | one after another, together, n times, forever |
//
// Actions run through Node::runAction and the ActionManager; Action and
// IntervalAction are the bases to derive new ones from.
#pragma once

#include "engine/Containers.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace eng {

class Node;
class SpriteFrame;

// The base of every action: bound to one target while it runs.
class Action : public Ref {
public:
    // Binds the action to `target` and resets it to its beginning.
    virtual void startWithTarget(Node* target);
    // Unbinds; called when the action finishes or is stopped.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t (0 = start, 1 = end).
    virtual void update(float t) = 0;
    // True once the action has reached its end; the manager then stops and drops it.
    virtual bool isDone() const = 0;
    // Seconds from start to end; 0 for instant and endless actions.
    virtual float getDuration() const { return 0.f; }

    // The node it runs on, null when not running.
    Node* getTarget() const { return target_; }
    // A number of the caller's for finding the action (Node::getActionByTag); -1 by default.
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;  // not retained: the action manager keeps the pair alive
    int tag_ = -1;
};

// An action with a fixed duration that reaches t = 1 once `duration` has passed
// (a duration of 0 or less: at its first step).
class IntervalAction : public Action {
public:
    void startWithTarget(Node* target) override;  // elapsed time back to 0
    void step(float dt) override;                 // adds dt, then update(min(1, elapsed / duration))
    bool isDone() const override { return elapsed_ >= duration_; }
    float getDuration() const override { return duration_; }
    // Seconds since the start, summed in double (not clamped to the duration).
    double getElapsed() const { return elapsed_; }

protected:
    explicit IntervalAction(float duration) : duration_(duration) {}
    float duration_;
    double elapsed_ = 0;
};

// An action that happens at once (duration 0), at its first step.
class InstantAction : public Action {
public:
    void startWithTarget(Node* target) override;  // not done again until its next step
    void step(float dt) override;                 // update(1) once, then done
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

// Moves from where the node is when the action starts to `position`.
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float duration, const Point& position);
    void startWithTarget(Node* target) override;  // takes the start position
    void update(float t) override;

protected:
    MoveTo(float d, Point end) : IntervalAction(d), end_(end) {}
    Point start_, end_;
};

// Moves by `delta` from where the node is when the action starts.
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, const Point& delta);
    void startWithTarget(Node* target) override;  // takes the start position
    void update(float t) override;

private:
    MoveBy(float d, Point delta) : IntervalAction(d), delta_(delta) {}
    Point start_, delta_;
};

// Scales from the node's scale at the start to the given one.
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);  // both axes
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;  // takes the start scale
    void update(float t) override;

private:
    ScaleTo(float d, float sx, float sy) : IntervalAction(d), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Turns from the current rotation straight to the given one (no wrap-around).
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float d, float deg) : IntervalAction(d), end_(deg) {}
    float start_ = 0, end_;
};

// Opacity from 0 to 255.
class FadeIn : public IntervalAction {
public:
    static FadeIn* create(float duration);
    void update(float t) override;

private:
    explicit FadeIn(float d) : IntervalAction(d) {}
};

// Opacity from the current value to the given one.
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    FadeTo(float d, std::uint8_t o) : IntervalAction(d), end_(o) {}
    std::uint8_t start_ = 255, end_;
};

// Does nothing for `duration` seconds.
class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float duration);
    void update(float) override {}

private:
    explicit DelayTime(float d) : IntervalAction(d) {}
};

// The end and the two control points of a cubic curve.
struct BezierConfig {
    Point endPosition;
    Point controlPoint1;
    Point controlPoint2;
};

// Cubic Bézier from the start position; BezierBy's points are relative to it.
class BezierBy : public IntervalAction {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy(float d, const BezierConfig& c, bool absolute) : IntervalAction(d), config_(c), absolute_(absolute) {}
    BezierConfig config_;
    bool absolute_;
    Point start_;
};

// Cubic Bézier from the start position to screen positions.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

private:
    using BezierBy::BezierBy;
};

// Frames shown one after another, `delayPerFrame` seconds each.
class Animation : public Ref {
public:
    // Holds the frames; null frames are logged and skipped.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);
    const RefVector<SpriteFrame>& getFrames() const { return frames_; }
    float getDelayPerFrame() const { return delay_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.count()); }

private:
    RefVector<SpriteFrame> frames_;
    float delay_ = 0.1f;
};

// Plays an animation on a sprite: frame i from i × delay on; the first frame
// shows as soon as the action starts, and the sprite keeps the last frame.
class Animate : public IntervalAction {
public:
    // Null (logged) for a null animation. On a target that is not a sprite it
    // logs once at the start and shows nothing.
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_.get(); }

private:
    explicit Animate(Animation* a);
    RefPtr<Animation> animation_;
    int shown_ = -1;
};

// Calls a function at its first step; an empty function does nothing.
class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Calls a function with the node that runs it at its first step; an empty function does nothing.
class CallFuncN : public InstantAction {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;

private:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

}  // namespace eng
