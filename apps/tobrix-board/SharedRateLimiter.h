// Rate limits that hold across every board process on one database. The
// buckets live in the database (table rate_limits), so a client whose
// requests a proxy spreads over N processes gets the limit once, not N times.
//
// SharedRateLimiter (tickets, games, players) asks the database on every
// request, in one atomic statement (BoardStore::takeFromBucket). An
// in-memory bucket of the same rate stands in front of it: a client this
// process alone has seen beyond the limit is refused without asking, so a
// flood costs no database writes. It never refuses a client the shared bucket
// would let through: this process sees no more of a client's requests than
// all the processes together do.
//
// Thread-safe. allow() throws StoreError when the database fails.
#pragma once

#include "BoardStore.h"
#include "RateLimiter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace board {

using MicroClock = std::function<std::int64_t()>;  // microseconds since the epoch, alike on every machine
std::int64_t epochMicros();

// A rate as the database's buckets keep it: microseconds a request, and the
// burst as microseconds of requests. Interval 0: no limit.
struct BucketTimes {
    std::int64_t interval = 0, window = 0;
};
BucketTimes bucketTimes(double perMinute, double burst);

// Buckets full again are dropped from the table this often (microseconds),
// by whichever request comes first after it; any process may, twice is harmless.
constexpr std::int64_t kPruneBucketsEvery = 10'000'000;

class SharedRateLimiter {
public:
    // `name` keeps this limit's buckets apart from the other limits' in the
    // one table; perMinute 0 turns the limit off.
    SharedRateLimiter(BoardStore& store, std::string name, double perMinute, double burst, MicroClock clock = nullptr);

    // Whether one more request of `key` may go now; if not, `retryAfter` is
    // the whole seconds until it may.
    bool allow(const std::string& key, int& retryAfter);

private:
    BoardStore& store_;
    std::string name_;
    BucketTimes times_;
    RateLimiter gate_;
    MicroClock clock_;
    std::atomic<std::int64_t> nextPrune_{0};
};

// Whole seconds to wait, at least one, for `micros` microseconds.
int retrySeconds(std::int64_t micros);

// Drops the full buckets when `next` is due, and moves `next` on.
void pruneBucketsNowAndThen(BoardStore& store, std::atomic<std::int64_t>& next, std::int64_t now);

}  // namespace board
