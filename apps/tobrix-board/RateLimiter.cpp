/*
 * Limits requests with one in-memory token bucket per key, refilled lazily from the time since its
 * last use rather than by a timer. allow() does the refill, the spending and, when a new key meets
 * a full table, the pruning, all under mutex_.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace board {

RateLimiter::RateLimiter(double perMinute, double burst, std::size_t maxKeys)
    : perSecond_(perMinute / 60.0), burst_(std::max(1.0, burst)), maxKeys_(maxKeys)
{}

double RateLimiter::refilled(const Bucket& bucket, Clock::time_point now) const
{
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    return std::min(burst_, bucket.tokens + std::max(0.0, seconds) * perSecond_);
}

bool RateLimiter::allow(const std::string& key, Clock::time_point now, int& retryAfter)
{
    retryAfter = 0;
    if (perSecond_ <= 0) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = buckets_.find(key);
    if (found == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) forgetFullBuckets(now);
        found = buckets_.emplace(key, Bucket{burst_, now}).first;
    }
    Bucket& bucket = found->second;
    bucket.tokens = refilled(bucket, now);
    bucket.updated = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return true;
    }
    // At 12 a minute, 0.2 tokens a second, a bucket holding 0.5 needs 0.5 / 0.2 = 2.5 seconds,
    // reported as 3.
    retryAfter = std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond_)));
    return false;
}

std::size_t RateLimiter::keys() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return buckets_.size();
}

// A full bucket is the same as no bucket, so forgetting it changes nothing;
// when every bucket is in use, the oldest half goes.
void RateLimiter::forgetFullBuckets(Clock::time_point now)
{
    for (auto at = buckets_.begin(); at != buckets_.end();)
        at = refilled(at->second, now) >= burst_ ? buckets_.erase(at) : std::next(at);
    if (buckets_.size() < maxKeys_) return;
    std::vector<Clock::time_point> times;
    times.reserve(buckets_.size());
    for (const auto& entry : buckets_) times.push_back(entry.second.updated);
    auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    // Buckets tied with the median go too, so room is always made; a forgotten key starts again
    // with a full burst.
    for (auto at = buckets_.begin(); at != buckets_.end();)
        at = at->second.updated <= *middle ? buckets_.erase(at) : std::next(at);
}

}  // namespace board
