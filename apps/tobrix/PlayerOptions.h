// The desktop player's command line: the shared options (CommandLine.h),
// --fullscreen, --notices, --opener, --board and --name. --script plays a script (with `click`
// and `answer`) with a fixed frame step and exits; --data keeps the stored
// settings in DIR instead of the user's data folder; --seed fixes the random
// source.
#pragma once

#include "CommandLine.h"

#include <string>
#include <vector>

namespace tobrix {

// Which host requests show a notice in the window (all of them are logged).
enum class Notices { Player, All };

struct PlayerOptions : SharedOptions {
    bool fullscreen = false;
    Notices notices = Notices::Player;
    std::string opener = "xdg-open";
    std::string board;  // the leaderboard's address, "" for none
    std::string name;   // the name to show on it from now on, "" to keep the one kept
};

// False with the reason in `error` for an unknown option or a bad value.
// Without --size, width and height stay 0: the window fits the screen.
bool parsePlayerOptions(const std::vector<std::string>& arguments, PlayerOptions& options, std::string& error);

}  // namespace tobrix
