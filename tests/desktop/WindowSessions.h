// What the window tests share: the taps from the title to a running game, and
// the game's own lines of a run's log.
#pragma once

#include "Files.h"

#include <string>
#include <vector>

namespace windowtest {

// Title -> mode select (endless) -> how-to (first game) -> a running game.
inline const char* const kToTheGame = "frames 10\n"
                                      "tap 160 138\n"  // START on the title
                                      "wait 1\n"
                                      "tap 160 160\n"  // ENDLESS on the mode select
                                      "wait 1\n"
                                      "tap 160 87\n"  // START on the how-to screen
                                      "wait 4\n";

// What the game said, without the runners' own lines.
inline std::vector<std::string> gameLines(const std::string& log)
{
    std::vector<std::string> kept;
    for (const std::string& line : testsupport::linesOf(log))
        if (line.rfind("state: ", 0) != 0 && line.rfind("script: ", 0) != 0 && line.rfind("SdlMixerAudio: ", 0) != 0 &&
            line.rfind("DesktopPlatform: ", 0) != 0 && line.rfind("tobrix-sim: ", 0) != 0)
            kept.push_back(line);
    return kept;
}

}  // namespace windowtest
