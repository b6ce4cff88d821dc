/*
 * Reads the player's command line by handing the shared reader a callback for the options only the
 * player has. The callback sets `taken` for an option it recognises and returns false when the
 * value is missing or bad.
 */
#include "PlayerOptions.h"

namespace tobrix {

bool parsePlayerOptions(const std::vector<std::string>& arguments, PlayerOptions& options, std::string& error)
{
    // Starting from defaults keeps values of an earlier call from leaking into this one.
    options = PlayerOptions{};
    auto own = [&options](OptionReader& reader, bool& taken) {
        std::string text;
        if (reader.is("--fullscreen")) {
            taken = true;
            options.fullscreen = true;
        } else if (reader.is("--notices")) {
            taken = true;
            if (!reader.value(text)) return false;
            if (text == "player") {
                options.notices = Notices::Player;
            } else if (text == "all") {
                options.notices = Notices::All;
            } else {
                return reader.badValue(text, "player or all");
            }
        } else if (reader.is("--opener")) {
            taken = true;
            if (!reader.value(text)) return false;
            if (text.empty()) return reader.badValue(text, "a program");
            options.opener = text;
        }
        return true;
    };
    return readCommandLine(Program::Player, arguments, options, own, error);
}

}  // namespace tobrix
