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
    virtual bool isDone() const = 0;
    virtual float getDuration() const { return 0.f; }

    Node* getTarget() const { return target_; }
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
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    float getDuration() const override { return duration_; }
    double getElapsed() const { return elapsed_; }

protected:
    explicit IntervalAction(float duration) : duration_(duration) {}
    float duration_;
    double elapsed_ = 0;
};

// An action that happens at once (duration 0), at its first step.
class InstantAction : public Action {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float d, Point end) : IntervalAction(d), end_(end) {}
    Point start_, end_;
};

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy(float d, Point delta) : IntervalAction(d), delta_(delta) {}
    Point start_, delta_;
};

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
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

class DelayTime : public IntervalAction {
public:
    static DelayTime* create(float duration);
    void update(float) override {}

private:
    explicit DelayTime(float d) : IntervalAction(d) {}
};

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

// Calls a function (with or without the node that runs the action).
class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

class CallFuncN : public InstantAction {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;

private:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

}  // namespace eng
