// The running actions of every node, advanced once per frame.
//
// Entries are only marked dead while the manager is busy (a tick, or releasing
// entries whose destructors may call back in) and compacted afterwards.
#include "engine/ActionManager.h"
#include "engine/Actions.h"

#include "engine/Log.h"
#include "engine/Node.h"

#include <algorithm>

namespace eng {

namespace {

// Drops the dead entries. Dropping one may free a node or action whose
// destructor stops actions; `busy` is held meanwhile so those calls only mark,
// and the loop picks them up.
template <class Entries>
void compactEntries(Entries& entries, bool& busy)
{
    busy = true;
    for (;;) {
        auto firstDead = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.dead; });
        if (firstDead == entries.end()) break;
        std::size_t keep = static_cast<std::size_t>(firstDead - entries.begin());
        for (std::size_t i = keep + 1; i < entries.size(); ++i) {
            if (entries[i].dead) continue;
            std::swap(entries[keep], entries[i]);
            ++keep;
        }
        // The dead entries now sit at the end; release them one at a time.
        while (entries.size() > keep) {
            auto last = std::move(entries.back());
            entries.pop_back();
        }
    }
    busy = false;
}

}  // namespace

void ActionManager::addAction(Action* action, Node* target)
{
    if (!action || !target) {
        logLine("ActionManager::addAction(): action or target is null");
        return;
    }
    for (Entry& e : entries_) {
        if (e.dead || e.action.get() != action) continue;
        // Already running (here or on another node): restart it on this target.
        action->stop();
        e.target = target;
        e.fresh = frameOpen_;
        action->startWithTarget(target);
        return;
    }
    entries_.push_back(Entry{RefPtr<Action>(action), RefPtr<Node>(target), false, frameOpen_});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    for (Entry& e : entries_) {
        if (e.dead || e.action.get() != action) continue;
        e.dead = true;
        action->stop();
        break;
    }
    if (!ticking_) compactEntries(entries_, ticking_);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.target.get() != target) continue;
        e.dead = true;
        e.action->stop();
    }
    if (!ticking_) compactEntries(entries_, ticking_);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    for (Entry& e : entries_) {
        if (e.dead || e.target.get() != target || e.action->getTag() != tag) continue;
        e.dead = true;
        e.action->stop();
        break;
    }
    if (!ticking_) compactEntries(entries_, ticking_);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const Entry& e : entries_)
        if (!e.dead && e.target.get() == target && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const
{
    std::size_t count = 0;
    for (const Entry& e : entries_)
        if (!e.dead && e.target.get() == target) ++count;
    return count;
}

void ActionManager::tick(float dt)
{
    if (ticking_) return;
    ticking_ = true;
    frameOpen_ = true;
    // By index: call-backs may run new actions (appended, fresh) and stop others (marked dead).
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].dead || entries_[i].fresh || !entries_[i].target->isTicking()) continue;
        Action* action = entries_[i].action.get();
        action->step(dt);
        const Entry& after = entries_[i];  // re-read: the vector may have grown
        if (after.dead || after.fresh || !action->isDone()) continue;
        entries_[i].dead = true;
        action->stop();
    }
    for (Entry& e : entries_) e.fresh = false;
    frameOpen_ = false;
    ticking_ = false;
    compactEntries(entries_, ticking_);
}

void ActionManager::reset()
{
    for (Entry& e : entries_) {
        if (e.dead) continue;
        e.dead = true;
        e.action->stop();
    }
    compactEntries(entries_, ticking_);
    frameOpen_ = false;
}

}  // namespace eng
