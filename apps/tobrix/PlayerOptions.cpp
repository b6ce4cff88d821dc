/*
 * Reads the desktop player's command line. The shared reader walks the arguments and offers each
 * to the lambda here, which handles the five options that only this program has. The lambda sets
 * `taken` as soon as it recognises a name, before it reads the value, and leaves early when the
 * value cannot be read or is refused.
 */
#include "PlayerOptions.h"

#include "BoardClient.h"
#include "BoardName.h"

namespace tobrix {

bool parsePlayerOptions(const std::vector<std::string>& arguments, PlayerOptions& options, std::string& error)
{
    // Starts from the defaults, so nothing that `options` held before the call survives.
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
        } else if (reader.is("--board")) {
            taken = true;
            if (!reader.value(text)) return false;
            std::string host;
            int port = 0;
            // The split only checks the address: host and port are dropped and the text is kept as
            // typed.
            if (!splitBoardUrl(text, host, port)) return reader.badValue(text, "http://HOST:PORT");
            options.board = text;
        } else if (reader.is("--name")) {
            taken = true;
            if (!reader.value(text)) return false;
            const std::string problem = boardNameProblem(text);
            if (!problem.empty()) return reader.badValue(text, "a name for the board: " + problem);
            options.name = text;
        }
        return true;
    };
    return readCommandLine(Program::Player, arguments, options, own, error);
}

}  // namespace tobrix
