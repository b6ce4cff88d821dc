// One line of a player script, the input language tobrix-sim reads too:
//   wait SECONDS | frames N                 time
//   down X Y | move X Y | up X Y | cancel   the touch, design pixels
//   tap X Y | drag X1 Y1 X2 Y2 SECONDS      down ... up (drag: a move every frame)
//   back | background | foreground          keys and lifecycle
//   shot FILE | quit
// '#' starts a comment; blank lines do nothing.
#pragma once

#include "engine/Geometry.h"

#include <string>
#include <vector>

namespace tobrix {

struct ScriptCommand {
    enum class Kind {
        Nothing, Wait, Frames, Down, Move, Up, Cancel, Tap, Drag, Back, Background, Foreground, Shot, Quit
    };
    Kind kind = Kind::Nothing;
    eng::Point from, to;   // Down/Move/Up/Tap use `from`; Drag goes from `from` to `to`
    double seconds = 0;    // Wait, Drag
    int frames = 0;        // Frames
    std::string file;      // Shot
    int line = 0;          // 1-based line in the script
};

// Parses one line; false with the reason in `error` for an unknown command
// or bad arguments.
bool parseScriptLine(const std::string& text, ScriptCommand& command, std::string& error);

// Parses a whole script; every bad line is reported as "line N: reason".
bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, std::vector<std::string>& errors);

}  // namespace tobrix
