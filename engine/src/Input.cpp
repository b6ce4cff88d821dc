// Single-touch dispatch by priority with claiming and swallowing, and the back key.
//
// Handlers may add and remove handlers while a touch is being dispatched: a
// removal only clears the entry's handler, an addition is appended, and the
// list is compacted and sorted once no dispatch is running. Nothing is copied.
#include "engine/Input.h"

#include <algorithm>

namespace eng {
namespace {

// Dispatches in progress (all dispatchers run on the main thread).
int g_touchDispatchDepth = 0;

struct DispatchScope {
    DispatchScope() { ++g_touchDispatchDepth; }
    ~DispatchScope() { --g_touchDispatchDepth; }
};

// Drops removed entries and restores priority order (equal priorities in
// order of registration). Only while no dispatch is iterating the list.
template <class Entries>
void settle(Entries& entries)
{
    if (g_touchDispatchDepth != 0) return;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return !e.handler; }),
                  entries.end());
    std::sort(entries.begin(), entries.end(), [](const auto& l, const auto& r) {
        return l.priority != r.priority ? l.priority < r.priority : l.order < r.order;
    });
}

}  // namespace

void TouchDispatcher::addHandler(TouchHandler* handler, int priority, bool swallows)
{
    if (!handler || hasHandler(handler)) return;
    entries_.push_back(Entry{handler, priority, swallows, nextOrder_++});
    settle(entries_);
}

void TouchDispatcher::removeHandler(TouchHandler* handler)
{
    if (!handler) return;
    for (Entry& e : entries_)
        if (e.handler == handler) e.handler = nullptr;
    for (TouchHandler*& claimer : claimed_)
        if (claimer == handler) claimer = nullptr;
    settle(entries_);
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const
{
    if (!handler) return false;
    for (const Entry& e : entries_)
        if (e.handler == handler) return true;
    return false;
}

void TouchDispatcher::touchBegan(Point location)
{
    if (down_) touchCancelled();
    down_ = true;
    current_ = Touch(0, location, location);
    current_.setStartLocation(location);
    claimed_.clear();
    settle(entries_);  // handlers added during an earlier dispatch take their places
    {
        DispatchScope scope;
        // Handlers added by a began handler wait for the next touch.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            TouchHandler* handler = entries_[i].handler;
            if (!handler) continue;
            const bool swallows = entries_[i].swallows;
            if (!handler->touchBegan(current_)) continue;
            if (!down_) break;                             // the handler ended or cancelled the touch itself
            if (entries_[i].handler != handler) continue;  // it removed itself meanwhile
            claimed_.push_back(handler);
            if (swallows) break;
        }
    }
    settle(entries_);
}

void TouchDispatcher::touchMoved(Point location)
{
    if (!down_) return;
    const Point start = current_.getStartLocation();
    current_ = Touch(0, location, current_.getLocation());
    current_.setStartLocation(start);
    DispatchScope scope;
    for (std::size_t i = 0; i < claimed_.size(); ++i)
        if (TouchHandler* handler = claimed_[i]) handler->touchMoved(current_);
}

void TouchDispatcher::touchEnded(Point location)
{
    if (!down_) return;
    const Point start = current_.getStartLocation();
    current_ = Touch(0, location, current_.getLocation());
    current_.setStartLocation(start);
    down_ = false;
    {
        DispatchScope scope;
        for (std::size_t i = 0; i < claimed_.size(); ++i)
            if (TouchHandler* handler = claimed_[i]) handler->touchEnded(current_);
    }
    if (!down_) claimed_.clear();  // unless a handler started a new touch
}

void TouchDispatcher::touchCancelled()
{
    if (!down_) return;
    down_ = false;
    {
        DispatchScope scope;
        for (std::size_t i = 0; i < claimed_.size(); ++i)
            if (TouchHandler* handler = claimed_[i]) handler->touchCancelled(current_);
    }
    if (!down_) claimed_.clear();
}

void TouchDispatcher::reset()
{
    entries_.clear();
    claimed_.clear();
    nextOrder_ = 0;
    down_ = false;
    current_ = Touch();
}

void KeypadDispatcher::addHandler(BackKeyHandler* handler)
{
    if (!handler) return;
    removeHandler(handler);  // a handler registered again becomes the most recent
    handlers_.push_back(handler);
}

void KeypadDispatcher::removeHandler(BackKeyHandler* handler)
{
    // Only one handler is called per key press, so erasing at once is safe.
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

void KeypadDispatcher::backKeyPressed()
{
    if (!handlers_.empty()) handlers_.back()->backKeyPressed();
}

void KeypadDispatcher::reset() { handlers_.clear(); }

}  // namespace eng
