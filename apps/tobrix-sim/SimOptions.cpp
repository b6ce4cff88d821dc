#include "SimOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool parseUnsigned(const std::string& text, std::uint32_t& out)
{
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

bool parsePositive(const std::string& text, double& out)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value <= 0) return false;
    out = value;
    return true;
}

// "WxH" with positive whole numbers.
bool parseFrame(const std::string& text, eng::Size& out)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    std::uint32_t w = 0, h = 0;
    if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h) || w == 0 || h == 0) return false;
    out = eng::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

eng::Size defaultFrame(eng::TargetPlatform target)
{
    switch (target) {
        case eng::TargetPlatform::IPhone:
            return {640, 1136};
        case eng::TargetPlatform::IPad:
            return {768, 1024};
        default:
            return {320, 480};
    }
}

}  // namespace

const char* simUsage()
{
    return "usage: tobrix-sim [options] [SCRIPT]   (no SCRIPT or '-': read standard input)\n"
           "  --seed N                 seed of the random source (default 1)\n"
           "  --data DIR               folder of the stored settings (default: a fresh temporary folder)\n"
           "  --resources DIR          game data folder (default: the source tree's resources)\n"
           "  --platform android|iphone|ipad   target platform (default android)\n"
           "  --frame WxH              window size in pixels (default 320x480; iphone 640x1136, ipad 768x1024)\n"
           "  --dt SECONDS             fixed frame step (default 1/60)\n"
           "  --help                   this text\n";
}

bool parseSimOptions(int argc, const char* const argv[], SimOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!parseUnsigned(v, options.seed)) {
                error = "--seed: \"" + v + "\" is not a whole number from 0 to 4294967295";
                return false;
            }
        } else if (arg == "--data") {
            if (!value(options.dataDir)) return false;
        } else if (arg == "--resources") {
            if (!value(options.resourceDir)) return false;
        } else if (arg == "--platform") {
            if (!value(v)) return false;
            if (v == "android")
                options.target = eng::TargetPlatform::Android;
            else if (v == "iphone")
                options.target = eng::TargetPlatform::IPhone;
            else if (v == "ipad")
                options.target = eng::TargetPlatform::IPad;
            else {
                error = "--platform: \"" + v + "\" is not android, iphone or ipad";
                return false;
            }
        } else if (arg == "--frame") {
            if (!value(v)) return false;
            if (!parseFrame(v, options.frame)) {
                error = "--frame: \"" + v + "\" is not WIDTHxHEIGHT in pixels, e.g. 640x1136";
                return false;
            }
            options.frameGiven = true;
        } else if (arg == "--dt") {
            if (!value(v)) return false;
            double dt = 0;
            if (!parsePositive(v, dt)) {
                error = "--dt: \"" + v + "\" is not a positive number of seconds";
                return false;
            }
            options.dt = static_cast<float>(dt);
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            error = "unknown option " + arg;
            return false;
        } else if (options.scriptFile.empty()) {
            options.scriptFile = arg;
        } else {
            error = "only one script may be given (\"" + options.scriptFile + "\" and \"" + arg + "\")";
            return false;
        }
    }
    if (!options.frameGiven) options.frame = defaultFrame(options.target);
    return true;
}
