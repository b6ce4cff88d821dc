// What the board's requests do, apart from HTTP: issue tickets, accept a game
// only when its replay, verified in a worker, ends in game over with exactly
// the score sent, and read the boards. Every answer is a status and a JSON body.
//
// Thread-safe: the HTTP server calls it from many threads at once.
#pragma once

#include "BoardStore.h"
#include "ReplayWorker.h"
#include "SharedRateLimiter.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace board {

struct ServiceSettings {
    std::int64_t ticketLifetime = 24 * 60 * 60;  // seconds
    std::size_t maxReplayBytes = 256 * 1024;
    int maxBoardLimit = 100;
    double gamesPerPlayerPerMinute = 12;  // 0: no limit
    double gamesPerPlayerBurst = 6;
    // For tests: tickets get the seeds N, N+1, ... from this process instead of random ones.
    std::optional<std::uint32_t> ticketSeedsFrom;
};

struct Reply {
    int status = 200;
    std::string body;    // JSON
    int retryAfter = 0;  // seconds, for 429
};

class BoardService {
public:
    using Log = std::function<void(const std::string&)>;
    using WallClock = std::function<std::int64_t()>;  // seconds since the epoch

    BoardService(BoardStore& store, ReplayWorker& worker, ServiceSettings settings, Log log, WallClock clock = nullptr);

    BoardStore& store() { return store_; }

    Reply issueTicket();
    Reply submitGame(const std::string& body);
    // `limit` and `player` as in the query; empty when absent.
    Reply readBoard(const std::string& board, const std::string& limit, const std::string& player);

private:
    Reply refuse(int status, const std::string& error) const;

    BoardStore& store_;
    ReplayWorker& worker_;
    ServiceSettings settings_;
    Log log_;
    WallClock clock_;
    SharedRateLimiter perPlayer_;
    std::uint64_t ticketsIssued_ = 0;
    std::mutex ticketsMutex_;
};

// Why a verdict does not prove a game of `score` in `mode` from `seed`; "" when it does.
std::string verdictProblem(const Verdict& verdict, std::uint32_t seed, const std::string& mode, std::int64_t score);

// JSON text with '<', '>' and '&' written as \u escapes, so that a name in it
// cannot become markup wherever the text ends up.
std::string safeJson(const std::string& serialized);

}  // namespace board
