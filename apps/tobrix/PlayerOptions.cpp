#include "PlayerOptions.h"

namespace tobrix {

bool parsePlayerOptions(const std::vector<std::string>& arguments, PlayerOptions& options, std::string& error)
{
    options = PlayerOptions{};
    auto own = [&options](OptionReader& reader, bool& taken) {
        if (reader.is("--fullscreen")) {
            taken = true;
            options.fullscreen = true;
        }
        return true;
    };
    if (!readCommandLine(Program::Player, arguments, options, own, error)) return false;
    if (options.width == 0) {
        options.width = 640;
        options.height = 960;
    }
    return true;
}

}  // namespace tobrix
