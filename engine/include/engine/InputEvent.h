// What a platform hands the game from outside, one event at a time, in the
// order the game gets it: touches (design pixels), the back key, leaving and
// regaining the screen, and every frame run, told as it begins with the step
// the game is given. A session recording is this stream; replayed in order at
// the same frames with the same steps it plays the same game.
#pragma once

#include "engine/Geometry.h"

#include <functional>

namespace eng {

struct InputEvent {
    enum class Kind { Frame, Down, Move, Up, Cancel, Back, Background, Foreground };
    Kind kind = Kind::Frame;
    Point at;      // Down, Move, Up
    float dt = 0;  // Frame: the frame's step in seconds
};

using InputListener = std::function<void(const InputEvent&)>;

}  // namespace eng
