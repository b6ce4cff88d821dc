/*
 * Carries out the board's three requests: it hands out tickets with seeds, takes in finished games
 * and reads a board. A game passes its checks from cheap to costly: the form of the JSON, the
 * player's limit, the claim of its ticket, and then the replay run by the worker, whose verdict
 * has to agree with the ticket's seed and the claimed mode and score before the store records it.
 * Refusals come back as a Reply with a status and a text, while exceptions of the store are left
 * to the caller. Calls may overlap; the ticket counter, the one value changed here directly, has a
 * mutex.
 */
#include "BoardService.h"

#include "BoardName.h"
#include "Secrets.h"

#include "engine/Json.h"

#include <cmath>
#include <ctime>

namespace board {
namespace {

// picojson keeps numbers as doubles, exact for whole numbers up to 2^53; seeds of 32 bits, scores
// up to 1e9 and times in seconds all fit.
picojson::value number(std::int64_t value) { return picojson::value(static_cast<double>(value)); }

std::string jsonText(const picojson::object& object) { return safeJson(picojson::value(object).serialize()); }

// A board answer is written directly (it is the hot path: picojson's number
// printing and maps cost more than the query), in the same form as picojson's
// output through safeJson: keys in order, '<', '>', '&' and '/' escaped.
void appendText(std::string& out, const std::string& text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    // The bytes are taken as unsigned: where char is signed, the bytes of a UTF-8 letter would be
    // negative, pass the c < 0x20 test and index hex out of range. As it is, they are copied
    // unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '/':
                out += "\\/";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20 || c == '<' || c == '>' || c == '&') {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void appendEntry(std::string& out, const BoardEntry& entry)
{
    out += "{\"name\":";
    appendText(out, entry.name);
    out += ",\"rank\":";
    out += std::to_string(entry.rank);
    out += ",\"score\":";
    out += std::to_string(entry.score);
    out += '}';
}

// Null when the key is missing, so callers test the pointer before the type. It points into the
// object, which has to outlive it.
const picojson::value* field(const picojson::object& object, const char* name)
{
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &found->second;
}

const char* ticketProblem(TicketClaim claim)
{
    switch (claim) {
        case TicketClaim::Unknown:
            return "ticket unknown: the board issued no such ticket";
        case TicketClaim::Used:
            return "ticket used: each ticket is good for one game";
        case TicketClaim::Expired:
            return "ticket expired: a ticket is good for 24 hours";
        // Not a problem, so the text is empty; submitGame asks only about the other cases. Without
        // a default label a compiler can warn when a new TicketClaim is not handled.
        case TicketClaim::Claimed:
            break;
    }
    return "";
}

}  // namespace

// Returns the first reason to refuse, or an empty text when the game may be recorded. The order
// picks the most telling reason: for a ticket with seed 7 and a replay that plays seed 9 and then
// breaks off, the answer is the differing seed, not the damage.
std::string verdictProblem(const Verdict& verdict, std::uint32_t seed, const std::string& mode, std::int64_t score)
{
    if (!verdict.ran) return "replay not verified: " + verdict.error;
    const bool gameBegan = !verdict.mode.empty();  // what the replay found counts once its game line was read
    if (gameBegan && verdict.seed != seed)
        return "seed differs: the replay plays seed " + std::to_string(verdict.seed) + ", the ticket's is " +
               std::to_string(seed);
    if (gameBegan && verdict.skipped != 0) return "seed differs: the game did not begin from the ticket's seed";
    if (!verdict.ok) {
        const std::string& why = verdict.error;
        // The kind of failure is told from the wording of verdict.error, so a change to the
        // worker's messages can turn "too long" or "not over" into "damaged".
        if (why.find("larger than") != std::string::npos || why.find("more than") != std::string::npos)
            return "replay too long: " + why;
        if (gameBegan && !verdict.gameOver && why.find("not over") != std::string::npos) return "game not over: " + why;
        return "replay damaged: " + why;
    }
    // From here the replay ran without error, and its own results are held against what the player
    // claimed. A recorded score is therefore always the one the replay reached.
    if (verdict.mode != mode) return "mode differs: the replay plays the " + verdict.mode + " mode";
    if (!verdict.gameOver) return "game not over: the replay ends before its game does";
    if (verdict.score != score) return "score differs: the replay scores " + std::to_string(verdict.score);
    return "";
}

std::string safeJson(const std::string& serialized)
{
    std::string text;
    text.reserve(serialized.size());
    for (char c : serialized) {
        if (c == '<')
            text += "\\u003c";
        else if (c == '>')
            text += "\\u003e";
        else if (c == '&')
            text += "\\u0026";
        else
            text += c;
    }
    return text;
}

BoardService::BoardService(BoardStore& store, ReplayWorker& worker, ServiceSettings settings, Log log, WallClock clock)
    : store_(store),
      worker_(worker),
      settings_(settings),
      log_(std::move(log)),
      clock_(std::move(clock)),
      perPlayer_(store, "player games", settings.gamesPerPlayerPerMinute, settings.gamesPerPlayerBurst)
{
    // An empty clock means the system's time in seconds; a caller that passes one decides the time
    // for ticket expiry and game dates.
    if (!clock_) clock_ = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
}

Reply BoardService::refuse(int status, const std::string& error) const
{
    picojson::object object;
    // These statuses can refuse a game, so they carry the field a game's sender looks at; the 404
    // for an unknown board has the error alone.
    if (status == 422 || status == 400 || status == 413 || status == 429) object["accepted"] = picojson::value(false);
    object["error"] = picojson::value(error);
    return {status, jsonText(object)};
}

Reply BoardService::issueTicket()
{
    const std::int64_t now = clock_();
    const std::string ticket = randomHex(16);
    std::uint32_t seed = randomSeed();
    bool sweep = false;
    {
        std::lock_guard<std::mutex> lock(ticketsMutex_);
        // Fixed seeds count up from the setting, using the counter before it is raised: from 1000
        // the first tickets get 1000, 1001, 1002. The lock keeps two requests from getting the
        // same one.
        if (settings_.ticketSeedsFrom) seed = *settings_.ticketSeedsFrom + static_cast<std::uint32_t>(ticketsIssued_);
        // True for the 1st, 257th and 513th ticket of this process and so on, which spreads the
        // cost of the clean-up. Only the decision is made under the lock; the store is called
        // after it, so a slow database does not hold up the counter.
        sweep = ++ticketsIssued_ % 256 == 1;
    }
    store_.addTicket(ticket, seed, now);
    // Expired tickets stay a while so that a late game hears "expired", then go.
    if (sweep) store_.dropTicketsBefore(now - 2 * settings_.ticketLifetime);
    picojson::object object;
    object["ticket"] = picojson::value(ticket);
    object["seed"] = number(seed);
    object["expires"] = number(now + settings_.ticketLifetime);
    return {201, jsonText(object)};
}

Reply BoardService::submitGame(const std::string& body)
{
    picojson::value parsed;
    const std::string syntax = eng::json::parse(body, parsed, 2);
    if (!syntax.empty()) return refuse(400, "the request is not JSON: " + syntax);
    if (!parsed.is<picojson::object>()) return refuse(400, "the request is not a JSON object");
    const picojson::object& request = parsed.get<picojson::object>();
    // These point into parsed, which therefore has to live until the end of the request.
    const picojson::value *ticket = field(request, "ticket"), *player = field(request, "player"),
                          *name = field(request, "name"), *mode = field(request, "mode"),
                          *score = field(request, "score"), *replay = field(request, "replay");
    if (!ticket || !ticket->is<std::string>()) return refuse(400, "ticket: a text is needed");
    if (!player || !player->is<std::string>() || !isPlayerSecret(player->get<std::string>()))
        return refuse(400, "player: 16 to 128 letters, digits, '-' or '_' are needed");
    if (!name || !name->is<std::string>()) return refuse(400, "name: a text is needed");
    const std::string badName = tobrix::boardNameProblem(name->get<std::string>());
    if (!badName.empty()) return refuse(400, "name: " + badName);
    const auto gameMode = mode && mode->is<std::string>() ? modeNamed(mode->get<std::string>()) : std::nullopt;
    if (!gameMode) return refuse(400, "mode: \"endless\" or \"short\" is needed");
    // The range comes before the conversion to an integer below, and floor() turns away fractions:
    // 12.5 becomes 12, which differs.
    if (!score || !score->is<double>() || score->get<double>() < 0 || score->get<double>() > 1e9 ||
        std::floor(score->get<double>()) != score->get<double>())
        return refuse(400, "score: a whole number from 0 is needed");
    if (!replay || !replay->is<std::string>()) return refuse(400, "replay: a text is needed");
    const std::string& recording = replay->get<std::string>();
    // Checked before the ticket is claimed, so a recording that is too long leaves the ticket
    // usable.
    if (recording.size() > settings_.maxReplayBytes)
        return refuse(422, "replay too long: at most " + std::to_string(settings_.maxReplayBytes) + " bytes");

    // From here on the player is known by this hash alone; the limiter and the store never get the
    // secret itself.
    const std::string playerHash = hashPlayerSecret(player->get<std::string>());
    int retryAfter = 0;
    if (!perPlayer_.allow(playerHash, retryAfter)) {
        Reply reply = refuse(429, "too many games from this player; try again later");
        reply.retryAfter = retryAfter;
        return reply;
    }

    const std::int64_t claimedScore = static_cast<std::int64_t>(score->get<double>());
    std::uint32_t seed = 0;
    // Claiming marks the ticket used and yields the seed the replay has to match. It comes before
    // the slow verification, so a second request with the same ticket is refused while the first
    // still runs; a game refused later has spent its ticket too.
    const TicketClaim claim = store_.claimTicket(ticket->get<std::string>(), clock_(), settings_.ticketLifetime, seed);
    if (claim != TicketClaim::Claimed) return refuse(422, ticketProblem(claim));

    const Verdict verdict = worker_.verify(recording);
    if (!verdict.ran) log_("board: a replay gave no verdict: " + verdict.error);
    const std::string problem = verdictProblem(verdict, seed, boardName(*gameMode), claimedScore);
    if (!problem.empty()) return refuse(422, problem);

    // The clock is read again, so the game is dated when it is recorded, not when its ticket was
    // claimed.
    AcceptedGame game{playerHash, name->get<std::string>(), *gameMode, claimedScore, seed, recording, clock_()};
    store_.recordGame(game);
    picojson::object rank;
    // Asked after recordGame, so both ranks take this game into account.
    rank[boardName(*gameMode)] = number(store_.standing(*gameMode, playerHash).rank);
    rank["total"] = number(store_.standing(Board::Total, playerHash).rank);
    picojson::object object;
    object["accepted"] = picojson::value(true);
    object["score"] = number(claimedScore);
    object["rank"] = picojson::value(rank);
    return {201, jsonText(object)};
}

Reply BoardService::readBoard(const std::string& boardText, const std::string& limitText, const std::string& player)
{
    const auto board = boardNamed(boardText);
    if (!board) return refuse(404, "no such board: endless, short and total are");
    int limit = settings_.maxBoardLimit;
    if (!limitText.empty()) {
        char* end = nullptr;
        const long asked = std::strtol(limitText.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "10x" leaves end on the 'x' and is
        // refused; a number too large for a long comes back as the largest one and normally fails
        // the range test.
        if (*end != '\0' || asked < 1 || asked > settings_.maxBoardLimit)
            return refuse(400, "limit: 1 to " + std::to_string(settings_.maxBoardLimit));
        limit = static_cast<int>(asked);
    }
    if (!player.empty() && !isPlayerSecret(player))
        return refuse(400, "player: 16 to 128 letters, digits, '-' or '_' are needed");

    const std::vector<BoardEntry> entries = store_.top(*board, limit);
    std::string text;
    // An estimate to save reallocations, not a limit: 100 entries reserve 4864 bytes, and longer
    // names just make the text grow.
    text.reserve(64 + entries.size() * 48);
    text += "{\"board\":\"";
    text += boardName(*board);
    text += "\",\"entries\":[";
    for (std::size_t at = 0; at < entries.size(); ++at) {
        if (at > 0) text += ',';
        appendEntry(text, entries[at]);
    }
    text += "],\"you\":";
    // The secret is hashed as in submitGame, so it finds the line those games made. A rank above 0
    // means there is one; otherwise "you" is null.
    const BoardEntry mine = player.empty() ? BoardEntry{} : store_.standing(*board, hashPlayerSecret(player));
    if (mine.rank > 0)
        appendEntry(text, mine);
    else
        text += "null";
    text += '}';
    return {200, text};
}

}  // namespace board
