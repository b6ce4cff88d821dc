// Actions made of actions: Sequence, Spawn, Repeat and RepeatForever.
//
// Sequence and Repeat hand the time left over by a finished child to the next
// one in the same step, so instant children fire exactly when their time is
// reached, several in one frame if need be. A call-back may stop or re-run the
// composite it belongs to; each loop checks for that after every child and
// leaves at once (a stop clears the target, a restart resets the elapsed time).
#include "engine/ActionComposites.h"
#include "engine/Actions.h"

#include "engine/Log.h"

#include <algorithm>

namespace eng {
namespace {

std::vector<Action*> withoutNulls(const std::vector<Action*>& actions, const char* who)
{
    std::vector<Action*> kept;
    kept.reserve(actions.size());
    for (Action* a : actions) {
        if (a)
            kept.push_back(a);
        else
            log("%s: null action skipped", who);
    }
    return kept;
}

float sumOfDurations(const std::vector<Action*>& actions)
{
    float total = 0.f;
    for (Action* a : actions) total += a->getDuration();
    return total;
}

float longestDuration(const std::vector<Action*>& actions)
{
    float longest = 0.f;
    for (Action* a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}

// Gives `child` the rest of the step when it ends within it. Children clamp at
// their end, so the surplus is harmless. A timed child that rounding leaves a
// hair short of its end gets that hair; an endless one is left as it is.
// Returns false when the caller was stopped or restarted meanwhile.
template <class StillMine>
bool finishChild(Action* child, float remaining, StillMine stillMine)
{
    child->step(remaining);
    if (!stillMine()) return false;
    if (child->isDone()) return true;
    if (auto* timed = dynamic_cast<IntervalAction*>(child)) {
        const double shortfall = timed->getDuration() - timed->getElapsed();
        if (shortfall > 0 && shortfall < 1e-4) {
            child->step(static_cast<float>(shortfall) + 1e-6f);
            if (!stillMine()) return false;
        }
    }
    return true;
}

constexpr int kMaxRunsPerStep = 10000;  // a zero-length inner action runs once per frame

}  // namespace

// --- Sequence -------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }

Sequence* Sequence::create(const std::vector<Action*>& actions)
{
    auto* sequence = new Sequence(withoutNulls(actions, "Sequence::create()"));
    sequence->autorelease();
    return sequence;
}

Sequence::Sequence(const std::vector<Action*>& actions) : IntervalAction(sumOfDurations(actions))
{
    float start = 0.f;
    for (Action* a : actions) {
        actions_.push(a);
        starts_.push_back(start);
        start += a->getDuration();
    }
}

void Sequence::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    done_ = actions_.empty();
    if (!done_) {
        actions_.at(0)->startWithTarget(target);
        currentStarted_ = true;
    }
}

void Sequence::stop()
{
    if (currentStarted_ && current_ < actions_.count()) actions_.at(current_)->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

bool Sequence::isDone() const { return done_; }

void Sequence::step(float dt)
{
    if (done_ || !target_) return;
    double cursor = elapsed_;
    elapsed_ += dt;
    const double mine = elapsed_;
    auto stillMine = [this, mine] { return target_ != nullptr && elapsed_ == mine; };
    double remaining = dt;
    while (current_ < actions_.count()) {
        Action* child = actions_.at(current_);
        if (!currentStarted_) {
            child->startWithTarget(target_);
            currentStarted_ = true;
            if (!stillMine()) return;
        }
        const double end = static_cast<double>(starts_[current_]) + child->getDuration();
        const double toEnd = std::max(0.0, end - cursor);
        if (remaining < toEnd) {
            child->step(static_cast<float>(remaining));
            if (!stillMine() || !child->isDone()) return;
            cursor += remaining;
            remaining = 0;
        } else {
            if (!finishChild(child, static_cast<float>(remaining), stillMine)) return;
            if (!child->isDone()) return;  // an endless child keeps the sequence
            remaining -= toEnd;
            cursor = end;
        }
        child->stop();
        ++current_;
        currentStarted_ = false;
    }
    done_ = true;
}

void Sequence::update(float t)
{
    // Driven by progress (inside a Spawn): step to the matching time; at the end
    // add a hair so that rounding cannot leave the last child unfinished.
    double goal = static_cast<double>(t) * duration_;
    if (t >= 1.f) goal = std::max<double>(goal, duration_) + 1e-6;
    if (goal > elapsed_) step(static_cast<float>(goal - elapsed_));
}

// --- Spawn ------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }

Spawn* Spawn::create(const std::vector<Action*>& actions)
{
    auto* spawn = new Spawn(withoutNulls(actions, "Spawn::create()"));
    spawn->autorelease();
    return spawn;
}

Spawn::Spawn(const std::vector<Action*>& actions) : IntervalAction(longestDuration(actions))
{
    for (Action* a : actions) {
        actions_.push(a);
        finished_.push_back(false);
    }
}

void Spawn::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.count(); ++i) {
        finished_[i] = false;
        actions_.at(i)->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < actions_.count(); ++i) {
        if (!finished_[i]) actions_.at(i)->stop();
        finished_[i] = true;
    }
    IntervalAction::stop();
}

void Spawn::update(float t)
{
    if (!target_) return;
    const double time = static_cast<double>(t) * duration_;
    const double mine = elapsed_;
    for (std::size_t i = 0; i < actions_.count(); ++i) {
        if (finished_[i]) continue;
        Action* child = actions_.at(i);
        const float length = child->getDuration();
        // Each child runs on its own clock; a shorter one ends early and stays at its end.
        const float childT = (length > 0.f && t < 1.f) ? static_cast<float>(std::min(1.0, time / length)) : 1.f;
        child->update(childT);
        if (!target_ || elapsed_ != mine) return;
        if (childT >= 1.f) {
            finished_[i] = true;
            child->stop();
        }
    }
}

// --- Repeat -----------------------------------------------------------------------

Repeat::Repeat(Action* a, unsigned times)
    : IntervalAction(a->getDuration() * static_cast<float>(times)), inner_(a), times_(times)
{}

Repeat* Repeat::create(Action* action, unsigned times)
{
    if (!action) {
        logLine("Repeat::create(): action is null");
        return nullptr;
    }
    auto* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

void Repeat::startWithTarget(Node* target)
{
    IntervalAction::startWithTarget(target);
    done_ = 0;
    finished_ = times_ == 0;
    if (!finished_) inner_->startWithTarget(target);
}

void Repeat::stop()
{
    if (!finished_) inner_->stop();
    finished_ = true;
    IntervalAction::stop();
}

bool Repeat::isDone() const { return finished_; }

void Repeat::step(float dt)
{
    if (finished_ || !target_) return;
    double cursor = elapsed_;
    elapsed_ += dt;
    const double mine = elapsed_;
    auto stillMine = [this, mine] { return target_ != nullptr && elapsed_ == mine; };
    const double length = inner_->getDuration();
    double remaining = dt;
    while (true) {
        const double end = length * (done_ + 1);
        const double toEnd = std::max(0.0, end - cursor);
        if (remaining < toEnd) {
            inner_->step(static_cast<float>(remaining));
            if (!stillMine() || !inner_->isDone()) return;
            cursor += remaining;
            remaining = 0;
        } else {
            if (!finishChild(inner_.get(), static_cast<float>(remaining), stillMine)) return;
            if (!inner_->isDone()) return;
            remaining -= toEnd;
            cursor = end;
        }
        inner_->stop();
        if (++done_ >= times_) {
            finished_ = true;
            return;
        }
        inner_->startWithTarget(target_);  // the next run starts with the surplus
        if (!stillMine()) return;
    }
}

void Repeat::update(float t)
{
    double goal = static_cast<double>(t) * duration_;
    if (t >= 1.f) goal = std::max<double>(goal, duration_) + 1e-6;
    if (goal > elapsed_) step(static_cast<float>(goal - elapsed_));
}

// --- RepeatForever ------------------------------------------------------------------

RepeatForever::RepeatForever(Action* a) : inner_(a) {}

RepeatForever* RepeatForever::create(Action* action)
{
    if (!action) {
        logLine("RepeatForever::create(): action is null");
        return nullptr;
    }
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop()
{
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    if (!target_) return;
    inner_->step(dt);
    for (int runs = 0; runs < kMaxRunsPerStep && target_ && inner_->isDone(); ++runs) {
        // The time the run went past its end starts the next run.
        double surplus = 0;
        if (auto* timed = dynamic_cast<IntervalAction*>(inner_.get()))
            surplus = timed->getElapsed() - timed->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (surplus <= 0 || inner_->getDuration() <= 0.f) break;
        inner_->step(static_cast<float>(surplus));
    }
}

}  // namespace eng
