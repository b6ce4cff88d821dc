// Timers and per-frame updates.
//
// Timers belong to a target node and are keyed by (target, selector): a member
// function `void T::fn(float elapsed)`. Scheduling a selector that is already
// pending on the target keeps the pending timer and its remaining time.
// A target's timers advance only while the target is on stage and not paused.
// Time comes from outside: tick(dt) is the only clock.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class Node;
using Selector = void (Node::*)(float);

// Casts a member function of a Node subclass to a Selector.
template <class T>
Selector selector(void (T::*fn)(float))
{
    return static_cast<Selector>(fn);
}

constexpr unsigned kRepeatForever = 0xffffffffu;

class Scheduler {
public:
    // Calls `sel` on `target` every `interval` seconds (0: every frame),
    // `repeat` extra times after the first (kRepeatForever: without end),
    // the first call `delay` seconds after scheduling (interval when delay < 0).
    // Ignored when the (target, sel) timer already exists.
    void schedule(Node* target, Selector sel, float interval, unsigned repeat = kRepeatForever, float delay = -1.f);
    // Not scheduled: nothing. During a tick the timer does not fire again, even later in that tick.
    void unschedule(Node* target, Selector sel);
    // Timers and the per-frame update of the target.
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, Selector sel) const;

    // The target's virtual update(dt) every frame, lower priority first.
    void scheduleUpdate(Node* target, int priority = 0);
    void unscheduleUpdate(Node* target);

    // One frame: per-frame updates first (by priority, then order of scheduling),
    // then timers (in order of scheduling). Timers that become due fire once per tick,
    // keeping the remainder so that a timer does not drift. Timers and updates
    // added during a tick start with the next tick; removed ones stop at once.
    void tick(float dt);

    // Drops every timer and update (the engine is being reset).
    void reset();

private:
    struct Timer {
        Node* target;
        Selector sel;
        float interval;
        float delay;
        unsigned repeatsLeft;  // kRepeatForever for endless
        double elapsed;
        bool firstDone;
        bool dead;
        bool fresh;  // added during the current tick
    };
    struct Update {
        Node* target;
        int priority;
        std::uint64_t order;
        bool dead;
        bool fresh;
    };
    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    std::uint64_t nextOrder_ = 0;
    bool ticking_ = false;
};

}  // namespace eng
