/*
 * Hands the arguments to the shared command-line reader together with a callback for this
 * program's own options. Defaults that depend on what was given are settled after the reader
 * returns.
 */
#include "SimOptions.h"

namespace {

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

bool parseSimOptions(int argc, const char* const argv[], SimOptions& options, std::string& error)
{
    // Starts from the defaults, so nothing of an earlier parse remains.
    options = SimOptions{};
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // `taken` marks an option as this program's own and is set even when its value turns out bad.
    // False means a bad or absent value; an option not known here returns true with `taken`
    // untouched.
    auto own = [&options](tobrix::OptionReader& reader, bool& taken) {
        std::string text;
        if (reader.is("--platform")) {
            taken = true;
            if (!reader.value(text)) return false;
            if (!tobrix::parsePlatformName(text, options.target))
                return reader.badValue(text, "android, iphone, ipad or linux");
        } else if (reader.is("--verify")) {
            taken = true;
            if (!reader.value(options.verify)) return false;
        } else if (reader.is("--dt")) {
            taken = true;
            if (!reader.value(text)) return false;
            double dt = 0;
            if (!tobrix::parsePositiveNumber(text, dt)) return reader.badValue(text, "a positive number of seconds");
            options.dt = static_cast<float>(dt);
        }
        return true;
    };
    if (!tobrix::readCommandLine(tobrix::Program::Sim, arguments, options, own, error)) return false;
    if (!options.seeded) options.seed = 1;
    // Chosen last, so the order of the options does not matter: a given width wins over the
    // platform, and --platform ipad without a size gives 768 by 1024.
    options.frame = options.width > 0 ? eng::Size(static_cast<float>(options.width), static_cast<float>(options.height))
                                      : defaultFrame(options.target);
    return true;
}
