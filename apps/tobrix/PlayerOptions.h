// The desktop player's command line.
//   tobrix [--resources DIR] [--fullscreen] [--size WxH]
//          [--script FILE] [--data DIR] [--seed N]
// --script plays a file of tobrix-sim input commands (plus `click` and `answer`) with
// a fixed frame step and exits; --data keeps the stored settings in DIR
// instead of the user's data folder; --seed fixes the random source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tobrix {

struct PlayerOptions {
    std::string resources;  // "" : next to the executable, then the source tree's
    bool fullscreen = false;
    int width = 640, height = 960;
    std::string script;
    std::string dataDir;
    bool seeded = false;
    std::uint32_t seed = 0;
    bool help = false;
};

// False with the reason in `error` for an unknown option or a bad value.
bool parsePlayerOptions(const std::vector<std::string>& arguments, PlayerOptions& options, std::string& error);

const char* playerUsage();

}  // namespace tobrix
