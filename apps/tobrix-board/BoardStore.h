// The board's records: tickets, accepted games with their replays, and each
// player's bests and total. Safe to use from many threads: each call takes a
// connection of its own from a pool. Everything lives in the database, so
// several processes on one PostgreSQL serve the same boards.
//
// Every call throws StoreError when the database fails.
#pragma once

#include "Boards.h"
#include "SqlSession.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace board {

enum class TicketClaim { Claimed, Unknown, Used, Expired };

// A game whose replay gave its score.
struct AcceptedGame {
    std::string playerHash;
    std::string name;
    Board mode = Board::Endless;
    std::int64_t score = 0;
    std::uint32_t seed = 0;
    std::string replay;
    std::int64_t acceptedAt = 0;  // seconds since the epoch
};

struct StoredGame {
    std::int64_t id = 0;
    std::string playerHash;
    std::string mode;
    std::int64_t score = 0;
    std::uint32_t seed = 0;
    std::string replay;
};

class BoardStore {
public:
    // Connects to `url` (see openSqlSession) and brings the schema up to date.
    explicit BoardStore(std::string url);
    ~BoardStore();
    BoardStore(const BoardStore&) = delete;
    BoardStore& operator=(const BoardStore&) = delete;

    // The schema version after the migrations.
    int schemaVersion();

    void addTicket(const std::string& ticket, std::uint32_t seed, std::int64_t now);
    // Marks the ticket used when it is unused and issued after now - lifetime;
    // its seed then. Of two claims of one ticket, only one succeeds.
    TicketClaim claimTicket(const std::string& ticket, std::int64_t now, std::int64_t lifetime, std::uint32_t& seed);
    // Forgets tickets issued before `time`.
    void dropTicketsBefore(std::int64_t time);

    // Stores the game and its replay, and adds it to the player's bests and total.
    void recordGame(const AcceptedGame& game);

    // The board's first `limit` lines.
    std::vector<BoardEntry> top(Board board, int limit);
    // The player's line on the board, or rank 0 when the player is not on it.
    BoardEntry standing(Board board, const std::string& playerHash);

    // One request against the rate-limit bucket `bucket`, shared by every
    // process on the database: a request every `interval` microseconds, a
    // burst of window / interval at once. True when it may go; otherwise
    // `wait` is the microseconds until one may. `now`: microseconds since the epoch.
    bool takeFromBucket(const std::string& bucket, std::int64_t now, std::int64_t interval, std::int64_t window,
                        std::int64_t& wait);
    // Requests already let through, added to their buckets in one
    // transaction: each bucket's `spent` microseconds of intervals. Returns
    // each bucket's full_at after it, in the same order.
    struct BucketSpending {
        std::string bucket;
        std::int64_t spent = 0;
    };
    std::vector<std::int64_t> addToBuckets(const std::vector<BucketSpending>& spending, std::int64_t now);
    // The bucket's full_at, or 0 when it has none (it is full).
    std::int64_t bucketFullAt(const std::string& bucket);
    // Forgets the buckets full again by `now`: the same as no bucket.
    void dropFullBuckets(std::int64_t now);
    std::int64_t bucketCount();

    // Every stored game in order of acceptance, read in batches.
    void forEachGame(const std::function<void(const StoredGame&)>& visit);

private:
    class Lease;
    std::unique_ptr<SqlSession> take();
    void giveBack(std::unique_ptr<SqlSession> session);
    void migrate(SqlSession& session);

    std::string url_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<SqlSession>> idle_;
};

}  // namespace board
