/*
 * Turns the command line's words into BoardOptions and holds the help text. A table maps each
 * option that takes a value to a setter bound to its field; flags and the ticket seed are handled
 * in the loop over the words. Settings that depend on others are worked out after the loop, so the
 * order of the options does not matter. The first bad word ends the parse with a message, leaving
 * in place what earlier words have set.
 */
#include "BoardOptions.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

namespace board {
namespace {

// Takes decimal text that is a number to its very end: "8080x" stops at the x and is refused. Text
// too large for a long long is clamped by strtoll to its limit, which the ranges used here then
// refuse. `value` may be overwritten even when the result is false.
bool wholeNumber(const std::string& text, long long low, long long high, long long& value)
{
    // Without this, empty text would pass as 0 wherever 0 is in range, since strtoll stops at once
    // on the terminator.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && value >= low && value <= high;
}

}  // namespace

std::string boardUsage()
{
    // The defaults are plain text, not read from the structs, so a changed default has to be
    // changed here too. --verify-worker is accepted by the parser but not listed.
    return "usage: tobrix-board [options]\n"
           "  --db URL                 sqlite:PATH (default sqlite:tobrix-board.sqlite3) or postgresql://...\n"
           "  --host ADDRESS           address to listen on (default 127.0.0.1)\n"
           "  --port N                 port (default 8080; 0 picks a free one)\n"
           "  --page DIR               also serve the built web page from DIR\n"
           "  --threads N              requests served at once (default 32)\n"
           "  --read-timeout N         seconds a client may pause within a request (default 5)\n"
           "  --body-seconds N         seconds for a whole request body (default 20)\n"
           "  --workers N              replays verified at once (default: half the cores)\n"
           "  --resources DIR          the game's resources for the verifier\n"
           "  --max-frames N           longest replay verified, in frames (default 216000)\n"
           "  --max-replay-bytes N     largest replay taken (default 262144)\n"
           "  --worker-cpu-seconds N   CPU time of one verification (default 10)\n"
           "  --worker-memory-mib N    memory of one verification (default 768)\n"
           "  --reads-per-minute N     board reads per address (default 600; 0: no limit)\n"
           "  --tickets-per-minute N   tickets per address (default 30)\n"
           "  --games-per-minute N     games sent per address (default 30)\n"
           "  --player-games-per-minute N  games sent per player (default 12)\n"
           "  --behind-proxy           take the client's address from X-Real-IP\n"
           "  --ticket-seeds-from N    for tests: tickets get the seeds N, N+1, ... (never in production)\n"
           "  --reverify               replay every stored game again, report, exit\n"
           "  --help                   this text\n";
}

bool parseBoardOptions(const std::vector<std::string>& words, BoardOptions& options, std::string& error)
{
    using Setter = std::function<bool(const std::string&)>;
    // Makes a setter that checks the range before it casts to the field's own type, so `low` and
    // `high` must fit that type. The setter keeps a reference to the field and is used only within
    // this call, while `options` is alive.
    auto number = [](auto& target, long long low, long long high) {
        return [&target, low, high](const std::string& text) {
            long long value = 0;
            if (!wholeNumber(text, low, high, value)) return false;
            target = static_cast<std::remove_reference_t<decltype(target)>>(value);
            return true;
        };
    };
    // Any text but the empty one will do; the field is overwritten even when the setter refuses.
    auto text = [](std::string& target) {
        return [&target](const std::string& value) {
            target = value;
            return !value.empty();
        };
    };
    const std::map<std::string, Setter> valued = {
        {"--db", text(options.db)},
        {"--host", text(options.server.host)},
        {"--port", number(options.server.port, 0, 65535)},
        {"--page", text(options.server.page)},
        {"--threads", number(options.server.threads, 1, 1024)},
        {"--read-timeout", number(options.server.readTimeoutSeconds, 1, 600)},
        {"--body-seconds", number(options.server.bodySeconds, 1, 600)},
        {"--workers", number(options.workers, 1, 1024)},
        {"--resources", text(options.verify.resources)},
        {"--max-frames", number(options.verify.maxFrames, 1, 100000000)},
        {"--max-replay-bytes", number(options.service.maxReplayBytes, 1, 64 << 20)},
        {"--worker-cpu-seconds", number(options.worker.cpuSeconds, 1, 3600)},
        {"--worker-memory-mib", number(options.workerMemoryMib, 16, 1 << 20)},
        {"--reads-per-minute", number(options.server.readsPerMinute, 0, 100000000)},
        {"--tickets-per-minute", number(options.server.ticketsPerMinute, 0, 100000000)},
        {"--games-per-minute", number(options.server.gamesPerMinute, 0, 100000000)},
        {"--player-games-per-minute", number(options.service.gamesPerPlayerPerMinute, 0, 100000000)},
    };
    // A repeated option simply sets its field again, so the last one wins. --help does not end the
    // loop: a bad word after it still fails the parse.
    for (std::size_t at = 0; at < words.size(); ++at) {
        const std::string& word = words[at];
        if (word == "--help") {
            options.help = true;
        } else if (word == "--reverify") {
            options.reverify = true;
        } else if (word == "--verify-worker") {
            options.verifyWorker = true;
        } else if (word == "--ticket-seeds-from") {
            long long first = 0;
            // The upper bound is the largest 32-bit unsigned number, so the cast below loses
            // nothing. A missing seed and a bad one share one message.
            if (at + 1 >= words.size() || !wholeNumber(words[at + 1], 0, 4294967295LL, first)) {
                error = "--ticket-seeds-from needs a seed (0 to 4294967295)";
                return false;
            }
            // Steps over the seed, which the loop would otherwise take for an unknown option.
            ++at;
            options.service.ticketSeedsFrom = static_cast<std::uint32_t>(first);
        } else if (word == "--behind-proxy") {
            options.server.behindProxy = true;
        } else if (valued.count(word)) {
            if (at + 1 >= words.size()) {
                error = word + " needs a value";
                return false;
            }
            // The next word is the value whatever it looks like: "--port --help" fails on "--help"
            // as a port. `word` still refers to the option after the step, while words[at] is now
            // the value, as the message needs.
            if (!valued.at(word)(words[++at])) {
                error = word + ": \"" + words[at] + "\" is not a valid value";
                return false;
            }
        } else {
            // Words must match exactly, so "--port=80" ends up here.
            error = "unknown option " + word;
            return false;
        }
    }
    // Widened before the shift: 2048 MiB is already 2^31 bytes, more than a 32-bit int holds. The
    // default 768 gives 805306368.
    options.worker.memoryBytes = static_cast<std::size_t>(options.workerMemoryMib) << 20;
    // One option sets both limits, so the verifier takes replays as large as the service does.
    options.verify.maxBytes = options.service.maxReplayBytes;
    // Bursts follow the rates: a sixth of a minute's worth at once.
    options.server.readsBurst = std::max(10.0, options.server.readsPerMinute / 5);
    // 30 a minute gives a burst of 10; 6 a minute would give 2 and is raised to 5.
    options.server.ticketsBurst = std::max(5.0, options.server.ticketsPerMinute / 3);
    options.server.gamesBurst = std::max(5.0, options.server.gamesPerMinute / 3);
    // 12 a minute gives 6 at once; 4 would give 2 and is raised to 3.
    options.service.gamesPerPlayerBurst = std::max(3.0, options.service.gamesPerPlayerPerMinute / 2);
    return true;
}

}  // namespace board
