// The script language of both programs: tobrix-sim plays it headless, the
// desktop player plays it with --script. One command per line, '#' starts a
// comment, blank lines do nothing; X and Y are design pixels.
//
//   command                     tobrix-sim  tobrix
//   wait SECONDS                yes         yes     frames that cover SECONDS
//   frames N                    yes         yes     N frames
//   down|move|up X Y            yes         yes     the touch begins, moves, ends
//   cancel                      yes         yes     the touch is cancelled
//   tap X Y                     yes         yes     down, one frame, up
//   drag X1 Y1 X2 Y2 SECONDS    yes         yes     down, a move every frame, up
//   back                        yes         yes     the back key
//   background|foreground       yes         yes     the application leaves / regains the screen
//   shot FILE                   yes         yes     a PNG of the screen
//   quit                        yes         yes     stop here
//   state                       yes         no      print the game's state line
//   hash                        yes         yes     print "hash: N bodies HEX", every body's position
//                                                   and angle hashed (Utils/WorldHash.h)
//   options ARGUMENTS...        yes         no      command-line options for the run (a recording's
//                                                   first command: --seed, --platform, --size, --dt)
//   step SECONDS                yes         no      the frame step from here on (a recorded game's
//                                                   frames keep the steps the game was given)
//   records DOCUMENT            yes         no      the saved records as a saved document holds them
//   game endless|short SEED N   yes         no      a game entered directly: the mode, the random
//                                                   source at SEED with N values drawn, the game scene
//   moves DATA                  yes         no      touch moves, each after its frames, packed
//                                                   (PackedMoves.h)
//   click X Y                   no          yes     a tap as a plain mouse click at the nearest window point
//   answer quit|stay            no          yes     the reply when the back key asks whether to quit
//
// scriptCommands() is this table; a command outside a program's dialect is
// an unknown command there.
#pragma once

#include "PackedMoves.h"
#include "Program.h"

#include "engine/Geometry.h"

#include <cstdint>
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
        Drag,
        Back,
        Background,
        Foreground,
        Shot,
        Quit,
        State,
        Hash,
        Click,
        Answer,
        Options,
        Step,
        Records,
        Game,
        Moves
    };
    Kind kind = Kind::Nothing;
    eng::Point from, to;               // Down/Move/Up/Tap/Click use `from`; Drag goes from `from` to `to`
    double seconds = 0;                // Wait, Drag, Step
    int frames = 0;                    // Frames
    std::string file;                  // Shot
    std::string text;                  // Records: the document; Game: the mode ("endless" or "short")
    std::uint32_t seed = 0;            // Game
    std::uint64_t skip = 0;            // Game
    std::vector<PackedMove> moves;     // Moves
    bool quit = false;                 // Answer
    std::vector<std::string> options;  // Options: the arguments as written
    int line = 0;                      // 1-based line in the script (parseScript)
};

struct ScriptCommandInfo {
    const char* name;
    ScriptCommand::Kind kind;
    const char* arguments;  // as the error texts name them, e.g. "X Y"; "" for none
    bool inSim;
    bool inPlayer;
};

// Every command of the language with the dialects that know it.
const std::vector<ScriptCommandInfo>& scriptCommands();

// The most frames a `frames`, `wait` or `drag` may run.
constexpr double kMaxScriptFrames = 1e7;

// Parses one line; false with the reason in `error` for an unknown command or
// bad arguments. A blank or comment line gives Kind::Nothing.
bool parseScriptLine(const std::string& text, Program program, ScriptCommand& command, std::string& error);

// Parses a whole script; every bad line is reported as "line N: reason".
bool parseScript(const std::string& text, Program program, std::vector<ScriptCommand>& commands,
                 std::vector<std::string>& errors);

// For `wait` and `drag`, whose length in frames depends on the frame step:
// false with the reason when they would run more than kMaxScriptFrames frames
// of `step` seconds.
bool checkScriptDuration(const ScriptCommand& command, double step, std::string& error);

// The frames a command runs at a frame step of `step` seconds (FramePlan.h).
std::uint64_t framesRunBy(const ScriptCommand& command, double step);

}  // namespace tobrix
