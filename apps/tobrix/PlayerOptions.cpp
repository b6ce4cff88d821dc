#include "PlayerOptions.h"

#include <cstdio>
#include <cstdlib>

namespace tobrix {
namespace {

bool parseSize(const std::string& text, int& width, int& height)
{
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

bool parseSeed(const std::string& text, std::uint32_t& seed)
{
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end != '\0' || value > 0xffffffffULL) return false;
    seed = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

const char* playerUsage()
{
    return "usage: tobrix [--resources DIR] [--fullscreen] [--size WxH] [--script FILE] [--data DIR] [--seed N]\n"
           "  --resources DIR  the game's resources folder (default: resources/ next to the program,\n"
           "                   then the source tree's)\n"
           "  --fullscreen     fill the screen\n"
           "  --size WxH       window size (default 640x960)\n"
           "  --script FILE    play the input commands of FILE (as tobrix-sim reads them, plus\n"
           "                   `click X Y`: a tap as a plain mouse click, and `answer quit|stay`:\n"
           "                   the reply when the back key asks whether to quit) with a fixed\n"
           "                   frame step, then exit\n"
           "  --data DIR       keep the stored settings in DIR (default: $XDG_DATA_HOME/tobrix)\n"
           "  --seed N         fixed seed for the random source\n";
}

bool parsePlayerOptions(const std::vector<std::string>& arguments, PlayerOptions& options, std::string& error)
{
    options = PlayerOptions{};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                error = option + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--resources") {
            if (!value(options.resources)) return false;
        } else if (option == "--script") {
            if (!value(options.script)) return false;
        } else if (option == "--data") {
            if (!value(options.dataDir)) return false;
        } else if (option == "--size") {
            if (!value(text)) return false;
            if (!parseSize(text, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT in pixels, e.g. 640x960, not \"" + text + "\"";
                return false;
            }
        } else if (option == "--seed") {
            if (!value(text)) return false;
            if (!parseSeed(text, options.seed)) {
                error = "--seed wants a whole number from 0 to 4294967295, not \"" + text + "\"";
                return false;
            }
            options.seeded = true;
        } else {
            error = "unknown option \"" + option + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace tobrix
