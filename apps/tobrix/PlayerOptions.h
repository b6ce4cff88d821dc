// The desktop player's command line: the shared options (CommandLine.h) and
// --fullscreen. --script plays a script (with `click` and `answer`) with a
// fixed frame step and exits; --data keeps the stored settings in DIR instead
// of the user's data folder; --seed fixes the random source.
#pragma once

#include "CommandLine.h"

#include <string>
#include <vector>

namespace tobrix {

struct PlayerOptions : SharedOptions {
    bool fullscreen = false;
};

// False with the reason in `error` for an unknown option or a bad value.
// Without --size the window is 640x960.
bool parsePlayerOptions(const std::vector<std::string>& arguments, PlayerOptions& options, std::string& error);

}  // namespace tobrix
