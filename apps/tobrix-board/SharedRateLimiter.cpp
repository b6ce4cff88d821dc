/*
 * The rate becomes whole microseconds once, in the constructor. allow() then reads the clock a
 * single time and uses that moment for the memory gate, the pruning and the database bucket, in
 * that order.
 */
#include "SharedRateLimiter.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace board {

std::int64_t epochMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

BucketTimes bucketTimes(double perMinute, double burst)
{
    if (perMinute <= 0) return {};
    // 20 a minute with a burst of 5 gives an interval of 3,000,000 and a window of 15,000,000. The
    // interval stays at least 1, because 0 means no limit.
    const std::int64_t interval = std::max<std::int64_t>(1, std::llround(60e6 / perMinute));
    return {interval, std::llround(std::max(1.0, burst) * static_cast<double>(interval))};
}

int retrySeconds(std::int64_t micros)
{
    // Rounds up, so nobody is told to come back too early: 1,000,001 microseconds give 2 seconds.
    return static_cast<int>(std::max<std::int64_t>(1, (micros + 999'999) / 1'000'000));
}

void pruneBucketsNowAndThen(BoardStore& store, std::atomic<std::int64_t>& next, std::int64_t now)
{
    std::int64_t due = next.load();
    // Of several threads that find the pruning due, only the one whose exchange succeeds goes on
    // to do it.
    if (now < due || !next.compare_exchange_strong(due, now + kPruneBucketsEvery)) return;
    store.dropFullBuckets(now);
}

SharedRateLimiter::SharedRateLimiter(BoardStore& store, std::string name, double perMinute, double burst,
                                     MicroClock clock)
    : store_(store),
      name_(std::move(name)),
      times_(bucketTimes(perMinute, burst)),
      gate_(perMinute, burst),
      clock_(clock ? std::move(clock) : MicroClock(epochMicros))
{}

bool SharedRateLimiter::allow(const std::string& key, int& retryAfter)
{
    retryAfter = 0;
    if (times_.interval == 0) return true;
    const std::int64_t now = clock_();
    if (!gate_.allow(key, RateLimiter::Clock::time_point(std::chrono::microseconds(now)), retryAfter)) return false;
    pruneBucketsNowAndThen(store_, nextPrune_, now);
    std::int64_t wait = 0;
    if (store_.takeFromBucket(name_ + " " + key, now, times_.interval, times_.window, wait)) return true;
    retryAfter = retrySeconds(wait);
    return false;
}

}  // namespace board
