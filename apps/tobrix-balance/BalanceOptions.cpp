/*
 * Reads the balance tool's arguments into a BalanceOptions whose defaults stay in place for
 * options that are not given. The reader steps through the arguments, and each branch fetches and
 * checks its own value; the first bad one ends the parse with false, with the options before it
 * already stored.
 */
#include "BalanceOptions.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "CommandLine.h"

namespace {

bool parseWhole(const std::string& text, long low, long high, int& out)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The empty text needs its own test, since strtol reads it as 0 with `end` at the terminator.
    // `out` is untouched on failure, and the cast is exact as long as the caller's limits fit an
    // int.
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

const char* balanceUsage()
{
    // The defaults named here repeat those in BalanceOptions, so a change has to be made in both
    // places.
    return "usage: tobrix-balance [options]\n"
           "  --games N        games to play, spread over the bot family and both modes (default 500)\n"
           "  --seed N         game i plays with seed N + i (default 1)\n"
           "  --jobs N         worker processes (default: one per processor, at most 8)\n"
           "  --out DIR        where report.html and survival.svg go (default balance)\n"
           "  --logs DIR       also write every game's log there, game-NNNN.log\n"
           "  --max-time SEC   stop a game still running after SEC seconds of play (default 600)\n"
           "  --no-progress    no progress bar\n"
           "  --help           this text\n";
}

bool parseBalanceOptions(int argc, char** argv, BalanceOptions& options, std::string& error)
{
    // Skips the program name; argc must be at least 1, or the range would run backwards.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    tobrix::OptionReader reader(arguments, error);
    std::string text;
    while (reader.next()) {
        if (reader.is("--help") || reader.is("-h")) {
            // Only sets a flag: parsing goes on, and a bad option after --help still fails.
            options.help = true;
        } else if (reader.is("--no-progress")) {
            options.progress = false;
        } else if (reader.is("--games")) {
            if (!reader.value(text)) return false;
            if (!parseWhole(text, 1, 1000000, options.games))
                return reader.badValue(text, "a whole number from 1 to 1000000");
        } else if (reader.is("--seed")) {
            if (!reader.value(text)) return false;
            if (!tobrix::parseSeed(text, options.seed))
                return reader.badValue(text, "a whole number from 0 to 4294967295");
        } else if (reader.is("--jobs")) {
            if (!reader.value(text)) return false;
            if (!parseWhole(text, 1, 256, options.jobs)) return reader.badValue(text, "a whole number from 1 to 256");
        } else if (reader.is("--out")) {
            if (!reader.value(options.outDir)) return false;
        } else if (reader.is("--logs")) {
            if (!reader.value(options.logDir)) return false;
        } else if (reader.is("--max-time")) {
            if (!reader.value(text)) return false;
            if (!tobrix::parsePositiveNumber(text, options.maxPlaySeconds))
                return reader.badValue(text, "a positive number of seconds");
        } else {
            return reader.fail("unknown option " + reader.argument());
        }
    }
    return true;
}
