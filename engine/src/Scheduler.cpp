// Timers keyed by (target, selector) and per-frame updates.
//
// Entries removed during a tick are only marked dead and compacted after it;
// entries added during a tick are marked fresh and wait for the next one. The
// vectors keep their capacity, so a steady tick allocates nothing.
#include "engine/Scheduler.h"

#include "engine/Log.h"
#include "engine/Node.h"

#include <algorithm>

namespace eng {

void Scheduler::schedule(Node* target, Selector sel, float interval, unsigned repeat, float delay)
{
    if (!target || !sel) {
        logLine("Scheduler::schedule(): target or selector is null");
        return;
    }
    // A pending timer keeps running with its remaining time.
    if (isScheduled(target, sel)) return;
    timers_.push_back(Timer{target, sel, std::max(0.f, interval), delay, repeat, 0.0, false, false, ticking_});
}

void Scheduler::unschedule(Node* target, Selector sel)
{
    for (Timer& t : timers_)
        if (!t.dead && t.target == target && t.sel == sel) t.dead = true;
    if (!ticking_) {
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                      timers_.end());
    }
}

void Scheduler::unscheduleAll(Node* target)
{
    for (Timer& t : timers_)
        if (t.target == target) t.dead = true;
    for (Update& u : updates_)
        if (u.target == target) u.dead = true;
    if (!ticking_) {
        timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                      timers_.end());
        updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.dead; }),
                       updates_.end());
    }
}

bool Scheduler::isScheduled(const Node* target, Selector sel) const
{
    for (const Timer& t : timers_)
        if (!t.dead && t.target == target && t.sel == sel) return true;
    return false;
}

void Scheduler::scheduleUpdate(Node* target, int priority)
{
    if (!target) {
        logLine("Scheduler::scheduleUpdate(): target is null");
        return;
    }
    for (const Update& u : updates_)
        if (!u.dead && u.target == target) return;
    const Update entry{target, priority, nextOrder_++, false, ticking_};
    if (ticking_) {
        updates_.push_back(entry);  // sorted in after the tick
        return;
    }
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry,
                               [](const Update& l, const Update& r) { return l.priority < r.priority; });
    updates_.insert(at, entry);
}

void Scheduler::unscheduleUpdate(Node* target)
{
    for (Update& u : updates_)
        if (u.target == target) u.dead = true;
    if (!ticking_) {
        updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.dead; }),
                       updates_.end());
    }
}

void Scheduler::tick(float dt)
{
    if (ticking_) return;  // a nested tick from a callback would fire timers twice
    ticking_ = true;

    // Per-frame updates, by priority then order of scheduling. Indices stay
    // valid: nothing is erased during the tick, only appended.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        if (updates_[i].dead || updates_[i].fresh) continue;
        Node* target = updates_[i].target;
        if (!target->isTicking()) continue;
        RefPtr<Node> keep(target);
        target->update(dt);
    }

    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer& t = timers_[i];
        if (t.dead || t.fresh || !t.target->isTicking()) continue;
        t.elapsed += dt;
        const float due = t.firstDone ? t.interval : (t.delay >= 0.f ? t.delay : t.interval);
        if (t.elapsed < due) continue;
        const float sinceLast = static_cast<float>(t.elapsed);
        // Keep the remainder so the timer does not drift; an every-frame timer restarts.
        t.elapsed = t.interval > 0.f ? t.elapsed - due : 0.0;
        t.firstDone = true;
        if (t.repeatsLeft == 0) {
            t.dead = true;
        } else if (t.repeatsLeft != kRepeatForever) {
            --t.repeatsLeft;
        }
        Node* target = t.target;
        const Selector sel = t.sel;
        RefPtr<Node> keep(target);
        (target->*sel)(sinceLast);  // may append to timers_: `t` is not used after this
    }

    const bool updatesAdded = updates_.size() > updateCount;
    for (Timer& t : timers_) t.fresh = false;
    for (Update& u : updates_) u.fresh = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }), timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.dead; }),
                   updates_.end());
    // Updates added during the tick were appended; put them in priority order.
    // The (priority, order) key is unique, so an unstable sort is deterministic.
    if (updatesAdded)
        std::sort(updates_.begin(), updates_.end(), [](const Update& l, const Update& r) {
            return l.priority != r.priority ? l.priority < r.priority : l.order < r.order;
        });
    ticking_ = false;
}

void Scheduler::reset()
{
    timers_.clear();
    updates_.clear();
    nextOrder_ = 0;
}

}  // namespace eng
