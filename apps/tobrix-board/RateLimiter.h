// A token bucket per key (an address, a player): `burst` requests at once,
// then `perMinute` a minute. The time is given by the caller, so tests step it.
// Buckets live in this process: it is the cheap first gate in front of the
// limits shared through the database (SharedRateLimiter.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // perMinute 0 turns the limit off.
    RateLimiter(double perMinute, double burst, std::size_t maxKeys = 100000);

    // Whether one more request of `key` may go now; if not, `retryAfter` is
    // the whole seconds until it may.
    bool allow(const std::string& key, Clock::time_point now, int& retryAfter);

    std::size_t keys() const;

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    double refilled(const Bucket& bucket, Clock::time_point now) const;
    void forgetFullBuckets(Clock::time_point now);

    double perSecond_;
    double burst_;
    std::size_t maxKeys_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace board
