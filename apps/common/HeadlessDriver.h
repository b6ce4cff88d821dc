// Plays the script commands that drive the game (time, touches, keys, the
// application's lifecycle, and a recorded game's step, records, game and
// moves) on the headless platform. tobrix-sim runs every script through it,
// and the verifier every recording, so both play a recording alike.
#pragma once

#include "Script.h"

#include "engine/Geometry.h"

#include <string>

namespace eng {
class HeadlessPlatform;
}

namespace tobrix {

class HeadlessDriver {
public:
    explicit HeadlessDriver(eng::HeadlessPlatform& platform) : platform_(platform) {}

    // Whether `kind` is one this driver plays.
    static bool drives(ScriptCommand::Kind kind);
    // Plays `command`; false with the reason when it cannot (a game that
    // cannot start, records refused, moves off the grid). A kind it does not
    // drive does nothing.
    bool run(const ScriptCommand& command, std::string& error);

private:
    void touch(ScriptCommand::Kind kind, eng::Point at);
    bool runMoves(const ScriptCommand& command, std::string& error);

    eng::HeadlessPlatform& platform_;
    eng::Point lastTouch_;  // where the last down, move or up was: `moves` go on from it
    bool touched_ = false;
};

}  // namespace tobrix
