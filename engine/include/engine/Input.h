// Single-touch and back-key input.
//
// The dispatcher hands one touch at a time to registered handlers in order of
// priority (lower value first; equal priorities in order of registration).
// A handler whose began returns true claims the touch: only it receives the
// moved, ended and cancelled events of that touch, and when it swallows, the
// handlers after it never see the touch at all. The back key goes to the most
// recently registered back-key handler that is still registered.
// Locations are design pixels, origin bottom left.
#pragma once

#include "engine/Geometry.h"

#include <cstdint>
#include <vector>

namespace eng {

// One touch event as the handlers see it, in design pixels.
class Touch {
public:
    Touch() = default;
    Touch(int id, Point location, Point previous) : id_(id), location_(location), previous_(previous) {}
    // The same for every event of one touch, from began to ended or cancelled.
    int getId() const { return id_; }
    Point getLocation() const { return location_; }
    // Where the last event of this touch was (at began: the began location).
    Point getPreviousLocation() const { return previous_; }
    // Where the finger went down (the began event's location).
    Point getStartLocation() const { return start_; }
    void setStartLocation(Point p) { start_ = p; }

private:
    int id_ = 0;
    Point location_, previous_, start_;
};

// What the touch dispatcher calls; Layer adapts it to its onTouch* handlers.
class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    // True claims the touch: its moved, ended and cancelled then come here.
    virtual bool touchBegan(const Touch& touch) = 0;
    // Only for a claimed touch.
    virtual void touchMoved(const Touch& touch) = 0;
    virtual void touchEnded(const Touch& touch) = 0;
    // The touch was taken away (a new touch, or the handler's layer left): no ended follows.
    virtual void touchCancelled(const Touch& touch) = 0;
};

// What the keypad dispatcher calls for the hardware back key.
class BackKeyHandler {
public:
    virtual ~BackKeyHandler() = default;
    virtual void backKeyPressed() = 0;
};

// Priority menus register with, ahead of ordinary layers (0).
constexpr int kMenuTouchPriority = -128;

class TouchDispatcher {
public:
    // Not owned; the handler must remove itself before it is destroyed. A null
    // or already registered handler is ignored. Safe to call from a handler.
    void addHandler(TouchHandler* handler, int priority, bool swallows);
    // From now on the handler receives nothing, not even the touch it claimed.
    void removeHandler(TouchHandler* handler);
    bool hasHandler(const TouchHandler* handler) const;

    // Platform entry points, in design pixels. A new began while a touch is
    // down first cancels the old one.
    void touchBegan(Point location);
    void touchMoved(Point location);
    void touchEnded(Point location);
    void touchCancelled();
    // A touch has begun and not yet ended or been cancelled.
    bool isTouchDown() const { return down_; }

    // Forgets every handler and the touch in progress (nothing is told).
    void reset();

private:
    struct Entry {
        TouchHandler* handler;
        int priority;
        bool swallows;
        std::uint64_t order;
    };
    std::vector<Entry> entries_;
    std::vector<TouchHandler*> claimed_;
    std::uint64_t nextOrder_ = 0;
    bool down_ = false;
    Touch current_;
};

class KeypadDispatcher {
public:
    // Not owned. Registering a handler again makes it the most recent; null is ignored.
    void addHandler(BackKeyHandler* handler);
    // An unregistered handler is no error.
    void removeHandler(BackKeyHandler* handler);
    // Platform entry point: the most recent handler only; none, nothing.
    void backKeyPressed();
    // Forgets every handler.
    void reset();

private:
    std::vector<BackKeyHandler*> handlers_;
};

}  // namespace eng
