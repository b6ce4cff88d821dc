// What a platform hands the game from outside, one event at a time, in the
// order the game gets it: touches (design pixels), the back key, leaving and
// regaining the screen, and every frame run, told as it begins with the step
// the game is given. A session recording is this stream; replayed in order at
// the same frames with the same steps it plays the same game.
#pragma once

#include "engine/Geometry.h"

#include <cmath>
#include <functional>

namespace eng {

struct InputEvent {
    enum class Kind { Frame, Down, Move, Up, Cancel, Back, Background, Foreground };
    Kind kind = Kind::Frame;
    Point at;      // Down, Move, Up
    float dt = 0;  // Frame: the frame's step in seconds
};

using InputListener = std::function<void(const InputEvent&)>;

// The live platforms (desktop, web) hand the game touches on a grid of an
// eighth of a design pixel, finer than a screen pixel up to eight times the
// design size, so that a recording writes them exactly and compactly.
constexpr int kTouchGrid = 8;
inline Point onTouchGrid(Point design)
{
    return {std::round(design.x * kTouchGrid) / kTouchGrid, std::round(design.y * kTouchGrid) / kTouchGrid};
}

}  // namespace eng
