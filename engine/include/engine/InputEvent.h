// What a platform hands the game from outside, one event at a time, in the
// order the game gets it: touches (design pixels), the back key, leaving and
// regaining the screen, and every frame run. A session recording is this
// stream; replayed in order at the same frames it plays the same game.
#pragma once

#include "engine/Geometry.h"

#include <functional>

namespace eng {

struct InputEvent {
    enum class Kind { Frame, Down, Move, Up, Cancel, Back, Background, Foreground };
    Kind kind = Kind::Frame;
    Point at;  // Down, Move, Up
};

using InputListener = std::function<void(const InputEvent&)>;

}  // namespace eng
