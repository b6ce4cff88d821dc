// One line of a tobrix-sim script.
//
//   wait SECONDS | frames N                     time
//   down X Y | move X Y | up X Y | cancel       the touch, in design pixels
//   tap X Y | drag X1 Y1 X2 Y2 SECONDS          down ... up (drag: one move per frame)
//   back | background | foreground              back key and lifecycle
//   state | shot FILE | quit
// '#' starts a comment; blank lines do nothing.
#pragma once

#include <string>

#include "engine/Geometry.h"

struct SimCommand {
    enum class Kind {
        Nothing,
        Wait,
        Frames,
        Down,
        Move,
        Up,
        Cancel,
        Tap,
        Drag,
        Back,
        Background,
        Foreground,
        State,
        Shot,
        Quit
    };
    Kind kind = Kind::Nothing;
    eng::Point from, to;  // Down/Move/Up/Tap use `from`; Drag goes from `from` to `to`
    double seconds = 0;   // Wait, Drag
    int frames = 0;       // Frames
    std::string file;     // Shot
};

// Parses one line; false with the reason in `error` (unknown command, wrong
// number or form of arguments).
bool parseSimLine(const std::string& line, SimCommand& command, std::string& error);
