/*
 * Reads a command line in one pass and stops at the first error, whose text goes into the caller's
 * string. An OptionReader steps through the arguments, and readCommandLine offers each one to the
 * program's own callback before trying the shared options. The option table supplies the usage
 * text and the aliases, but it does not drive the parsing: an option needs a row there and also a
 * branch in the code that reads it. The public parse functions write their result only on success.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tobrix {
namespace {

// The --size row of the table states this limit in words, and parseSide's cap of five digits
// depends on it too.
constexpr int kMaxWindowSide = 16384;

// Matches main names only; an alias finds nothing here.
const OptionInfo* findOption(const std::string& name)
{
    for (const OptionInfo& option : commandLineOptions())
        if (name == option.name) return &option;
    return nullptr;
}

// A null default means the program lacks the option, while an empty one means it has the option
// but no default to print.
bool takes(Program program, const OptionInfo& option)
{
    return (program == Program::Sim ? option.simDefault : option.playerDefault) != nullptr;
}

// A lone "-" is not an option, which lets it through as the SCRIPT argument.
bool isOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// A whole number of plain digits from 1 to kMaxWindowSide.
bool parseSide(const std::string& text, int& side)
{
    // The length cap keeps atoi within int range. It counts leading zeros, so 00640 passes and
    // 000640 does not.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    side = std::atoi(text.c_str());
    return side >= 1 && side <= kMaxWindowSide;
}

}  // namespace

// Built on the first call and kept until exit, so pointers to its rows stay valid. A row whose
// alias is missing here is matched by its main name alone.
const std::vector<OptionInfo>& commandLineOptions()
{
    // clang-format off
    static const std::vector<OptionInfo> table = {
        {"--seed", "", "N", "seed of the random source, 0 to 4294967295",
         "1", "a random seed"},
        {"--data", "", "DIR", "folder of the stored settings, made if missing",
         "a fresh temporary folder, removed at the end", "$XDG_DATA_HOME/tobrix"},
        {"--resources", "", "DIR", "the game's resources folder",
         "resources/ next to the program, then the installed ones, then the source tree's",
         "resources/ next to the program, then the installed ones, then the source tree's"},
        {"--size", "--frame", "WxH", "window size in pixels, each side 1 to 16384",
         "320x480; iphone 640x1136, ipad 768x1024",
         "the largest whole or half scale of 320x480 that fits the screen"},
        {"--script", "", "FILE", "play the commands of FILE with a fixed frame step, then exit",
         "the plain SCRIPT argument, else standard input", "none: play by hand"},
        {"--platform", "", "android|iphone|ipad|linux", "target platform (design area, resource folder)",
         "android", nullptr},
        {"--dt", "", "SECONDS", "the fixed frame step",
         "1/60", nullptr},
        {"--record", "", "FILE", "write what was played as a script tobrix-sim replays",
         "", ""},
        {"--record-game", "", "FILE", "write the recording of the last game played (as --verify checks it) to FILE",
         "", ""},
        {"--verify", "", "FILE", "replay the recorded game FILE and print the verdict as one JSON line",
         "", nullptr},
        {"--fullscreen", "", "", "fill the screen",
         nullptr, ""},
        {"--notices", "", "player|all", "host requests with a notice in the window: player (share, ranking, "
         "review, more games) or all (banners and icons too); every one is logged",
         nullptr, "player"},
        {"--opener", "", "PROGRAM", "the program that opens share and store links, run as PROGRAM URL",
         nullptr, "xdg-open"},
        {"--board", "", "URL", "send games to the leaderboard at URL (http://HOST:PORT, tobrix-board); "
         "RANKING opens its page",
         nullptr, ""},
        {"--name", "", "NAME", "the name shown on the leaderboard (1 to 16 characters), kept with the saves",
         nullptr, "the one kept, else Cat thief and four hex digits"},
        {"--help", "-h", "", "this text",
         "", ""},
        {"--version", "", "", "the game's version",
         "", ""},
    };
    // clang-format on
    return table;
}

std::string usage(Program program)
{
    std::string text = program == Program::Sim
                           ? "usage: tobrix-sim [options] [SCRIPT]   (no SCRIPT or '-': read standard input)\n"
                           : "usage: tobrix [options]\n";
    for (const OptionInfo& option : commandLineOptions()) {
        if (!takes(program, option)) continue;
        std::string left = std::string("  ") + option.name + (*option.value ? " " : "") + option.value;
        // Pads the left column to 30 characters, or to two spaces past a longer entry: "  --seed
        // N" grows from 10 to 30, while the 38 characters of the --platform entry become 40.
        left.resize(std::max<std::size_t>(left.size() + 2, 30), ' ');
        text += left + option.meaning;
        // Cannot be null here, since takes() has already skipped such rows; building a string from
        // null would be undefined.
        const std::string fallback = program == Program::Sim ? option.simDefault : option.playerDefault;
        if (!fallback.empty()) text += " (default: " + fallback + ")";
        if (*option.alias) text += std::string(" (also ") + option.alias + ")";
        text += "\n";
    }
    return text;
}

// Keeps references to both, so the arguments and the error string must outlive the reader.
OptionReader::OptionReader(const std::vector<std::string>& arguments, std::string& error)
    : arguments_(arguments), error_(error)
{}

// The first call stays on index 0 and later ones advance. argument() may be used only after this
// has returned true, as it indexes without a check.
bool OptionReader::next()
{
    if (started_) ++at_;
    started_ = true;
    return at_ < arguments_.size();
}

bool OptionReader::is(const char* name) const
{
    // The typed text is compared first, so a name without a table row still matches.
    if (argument() == name) return true;
    const OptionInfo* option = findOption(name);
    return option && *option->alias && argument() == option->alias;
}

bool OptionReader::value(std::string& out)
{
    // Whatever follows is taken as the value, even if it looks like an option: "--data --help"
    // sets the folder to "--help".
    if (at_ + 1 >= arguments_.size()) return fail("option " + argument() + " needs a value");
    // Saved before the index moves, because argument() then returns the value. An error can so
    // name --frame when that was typed.
    option_ = argument();
    out = arguments_[++at_];
    return true;
}

bool OptionReader::fail(const std::string& reason)
{
    error_ = reason;
    return false;
}

bool OptionReader::badValue(const std::string& value, const std::string& what)
{
    return fail(option_ + ": \"" + value + "\" is not " + what);
}

bool readCommandLine(Program program, const std::vector<std::string>& arguments, SharedOptions& options,
                     const OwnOptions& own, std::string& error)
{
    OptionReader reader(arguments, error);
    std::string text;
    while (reader.next()) {
        bool taken = false;
        // The program's callback goes first, so it could also claim a shared option. When it
        // returns false, its error is passed on untouched.
        if (!own(reader, taken)) return false;
        if (taken) continue;
        if (reader.is("--help")) {
            options.help = true;
        } else if (reader.is("--version")) {
            options.version = true;
        } else if (reader.is("--seed")) {
            if (!reader.value(text)) return false;
            // Repeating --seed is allowed and the last one wins, as with the other options here
            // that take a value, except --script.
            if (!parseSeed(text, options.seed)) return reader.badValue(text, "a whole number from 0 to 4294967295");
            options.seeded = true;
        } else if (reader.is("--data")) {
            if (!reader.value(options.dataDir)) return false;
        } else if (reader.is("--resources")) {
            if (!reader.value(options.resources)) return false;
        } else if (reader.is("--record")) {
            if (!reader.value(options.record)) return false;
        } else if (reader.is("--record-game")) {
            if (!reader.value(options.recordGame)) return false;
        } else if (reader.is("--size")) {
            if (!reader.value(text)) return false;
            if (!parseSize(text, options.width, options.height))
                return reader.badValue(text, "WIDTHxHEIGHT in pixels, e.g. 640x1136");
        } else if (reader.is("--script") || (program == Program::Sim && !isOption(reader.argument()))) {
            // Must be evaluated before value() moves the reader on to the file name.
            const bool named = reader.is("--script");
            if (named && !reader.value(text)) return false;
            if (!named) text = reader.argument();
            // Compares the stored text, so an empty script name does not count as given.
            if (!options.script.empty())
                return reader.fail("only one script may be given (\"" + options.script + "\" and \"" + text + "\")");
            options.script = text;
        } else {
            return reader.fail("unknown option " + reader.argument());
        }
    }
    return true;
}

bool parseSeed(const std::string& text, std::uint32_t& seed)
{
    // strtoull would accept a minus sign and wrap the number round.
    if (text.empty() || text[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // errno catches numbers beyond 64 bits, the end pointer catches trailing text such as "12x",
    // and the last test catches 4294967296 and up.
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
    seed = static_cast<std::uint32_t>(value);
    return true;
}

bool parseCount(const std::string& text, std::uint64_t& count)
{
    // Requiring a digit first shuts out the leading spaces and signs that strtoull would skip or
    // accept.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    count = value;
    return true;
}

bool parseSize(const std::string& text, int& width, int& height)
{
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    // Splits at the first x, so "640x480x2" fails on its second part, "480x2". The locals matter
    // because parseSide stores a number even when it is out of range.
    if (x == std::string::npos || !parseSide(text.substr(0, x), w) || !parseSide(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

bool parsePositiveNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // "1/60" stops at the slash and fails. strtod also reads "inf" and "nan", and gives infinity
    // for "1e999"; isfinite refuses them all.
    if (text.empty() || *end != '\0' || !std::isfinite(number) || number <= 0) return false;
    value = number;
    return true;
}

bool parsePlatformName(const std::string& name, eng::TargetPlatform& target)
{
    // Compares against platformName, so the spellings live in one place. A new platform has to be
    // added both to this list and to the switch below.
    for (eng::TargetPlatform t : {eng::TargetPlatform::Android, eng::TargetPlatform::IPhone, eng::TargetPlatform::IPad,
                                  eng::TargetPlatform::Linux}) {
        if (name != platformName(t)) continue;
        target = t;
        return true;
    }
    return false;
}

const char* platformName(eng::TargetPlatform target)
{
    switch (target) {
        case eng::TargetPlatform::IPhone:
            return "iphone";
        case eng::TargetPlatform::IPad:
            return "ipad";
        case eng::TargetPlatform::Linux:
            return "linux";
        // Android lands here, and so would a target without a case of its own.
        default:
            return "android";
    }
}

}  // namespace tobrix
