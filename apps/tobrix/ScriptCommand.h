// One line of a player script, the input language tobrix-sim reads too:
//   wait SECONDS | frames N                 time
//   down X Y | move X Y | up X Y | cancel   the touch, design pixels
//   tap X Y | drag X1 Y1 X2 Y2 SECONDS      down ... up (drag: a move every frame)
//   back | background | foreground          keys and lifecycle
//   shot FILE | quit
// and two the desktop player alone knows:
//   click X Y        a tap sent as a plain mouse click at the nearest window
//                    point, which the player converts back to design pixels
//   answer quit|stay what the player answers when the back key's "ExitAd"
//                    asks whether to quit (until the next answer; none: stay)
// '#' starts a comment; blank lines do nothing.
#pragma once

#include "engine/Geometry.h"

#include <string>
#include <vector>

namespace tobrix {

struct ScriptCommand {
    enum class Kind {
        Nothing,
        Wait,
        Frames,
        Down,
        Move,
        Up,
        Cancel,
        Tap,
        Click,
        Drag,
        Back,
        Background,
        Foreground,
        Shot,
        Quit,
        Answer
    };
    Kind kind = Kind::Nothing;
    eng::Point from, to;  // Down/Move/Up/Tap/Click use `from`; Drag goes from `from` to `to`
    double seconds = 0;   // Wait, Drag
    int frames = 0;       // Frames
    std::string file;     // Shot
    bool quit = false;    // Answer
    int line = 0;         // 1-based line in the script
};

// Parses one line; false with the reason in `error` for an unknown command
// or bad arguments.
bool parseScriptLine(const std::string& text, ScriptCommand& command, std::string& error);

// Parses a whole script; every bad line is reported as "line N: reason".
bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, std::vector<std::string>& errors);

}  // namespace tobrix
