// Where the desktop window opens when no size is given: the design area at
// the largest whole or half scale whose window, title bar and borders
// included, fits the screen's usable area (without panels and docks),
// centred there. A half step keeps a window on a 768-pixel screen from
// dropping to the design size itself.
#pragma once

#include "engine/Geometry.h"

namespace eng {

// A rectangle in screen coordinates, origin top left.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Room the window manager's frame takes around the window: a title bar and
// thin borders, as most desktops draw them. The frame is not known before
// the window is shown, so the choice leaves this much room.
constexpr int kWindowFrameWidth = 8;
constexpr int kWindowFrameHeight = 40;

struct WindowPlacement {
    ScreenRect window;  // position of the frame's top left, size of the drawing area
    float scale = 1;    // of the design size
};

// The placement in `usable` for the design size `design`. When not even
// half the design size fits, half of it opens at the area's top left, where
// the title bar stays reachable.
WindowPlacement placeWindow(Size design, ScreenRect usable);

}  // namespace eng
