// Actions made of actions: Sequence, Spawn, Repeat and RepeatForever.
//
// Sequence and Repeat hand the time left over by a finished child to the next
// one in the same step, so instant children fire exactly when their time is
// reached, several in one frame if need be. A call-back may stop or re-run the
// composite it belongs to; each loop checks for that after every child and
// leaves at once (a stop clears the target, a restart resets the elapsed time).
#pragma once

#include "engine/Actions.h"
#include "engine/Containers.h"
#include "engine/Ref.h"

#include <initializer_list>
#include <vector>

namespace eng {

// Runs its actions one after another.
class Sequence : public IntervalAction {
public:
    // Holds the actions; null ones are logged and skipped (none: done at once).
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;

private:
    explicit Sequence(const std::vector<Action*>& actions);
    RefVector<Action> actions_;
    std::vector<float> starts_;  // start time of each child
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    bool done_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public IntervalAction {
public:
    // Holds the actions; null ones are logged and skipped.
    static Spawn* create(std::initializer_list<Action*> actions);
    static Spawn* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Spawn(const std::vector<Action*>& actions);
    RefVector<Action> actions_;
    std::vector<bool> finished_;
};

// Runs an action `times` times in a row.
class Repeat : public IntervalAction {
public:
    // Null (logged) for a null action; 0 times is done at once.
    static Repeat* create(Action* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;

private:
    Repeat(Action* a, unsigned times);
    RefPtr<Action> inner_;
    unsigned times_;
    unsigned done_ = 0;
    bool finished_ = false;
};

// Runs an action again and again, carrying the time left over into the next run.
class RepeatForever : public Action {
public:
    // Null (logged) for a null action.
    static RepeatForever* create(Action* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }

private:
    explicit RepeatForever(Action* a);
    RefPtr<Action> inner_;
};

}  // namespace eng
