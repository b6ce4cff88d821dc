#include "BatchedRateLimiter.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace board {

BatchedRateLimiter::BatchedRateLimiter(BoardStore& store, std::string name, double perMinute, double burst,
                                       std::int64_t flushEvery, Log log, MicroClock clock, std::size_t maxKeys)
    : store_(store),
      name_(std::move(name)),
      times_(bucketTimes(perMinute, burst)),
      log_(std::move(log)),
      clock_(clock ? std::move(clock) : MicroClock(epochMicros)),
      maxKeys_(maxKeys)
{
    if (flushEvery > 0 && times_.interval > 0)
        flusher_ = std::thread([this, flushEvery] { this->flushEvery(flushEvery); });
}

BatchedRateLimiter::~BatchedRateLimiter()
{
    if (flusher_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(stopMutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        flusher_.join();
    }
}

void BatchedRateLimiter::flushEvery(std::int64_t micros)
{
    std::unique_lock<std::mutex> lock(stopMutex_);
    for (;;) {
        const bool stop = stopped_.wait_for(lock, std::chrono::microseconds(micros), [this] { return stopping_; });
        lock.unlock();
        flush();
        if (stop) return;
        lock.lock();
    }
}

bool BatchedRateLimiter::decide(View& view, std::int64_t now, int& retryAfter) const
{
    const std::int64_t from = std::max(view.fullAt, now);
    if (from + times_.interval <= now + times_.window) {
        view.fullAt = from + times_.interval;
        ++view.pending;
        return true;
    }
    retryAfter = retrySeconds(from + times_.interval - times_.window - now);
    return false;
}

bool BatchedRateLimiter::allow(const std::string& key, int& retryAfter)
{
    retryAfter = 0;
    if (times_.interval == 0) return true;
    const std::int64_t now = clock_();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = views_.find(key);
        if (found != views_.end()) return decide(found->second, now, retryAfter);
    }
    // A key new here: what the other processes let through, read outside the lock.
    const std::int64_t shared = store_.bucketFullAt(name_ + " " + key);
    std::lock_guard<std::mutex> lock(mutex_);
    if (views_.size() >= maxKeys_) forgetIdle(now);
    View& view = views_[key];
    view.fullAt = std::max(view.fullAt, shared);
    return decide(view, now, retryAfter);
}

// A view whose bucket is full again and that has nothing to send is the same
// as none. Should every view still be in use, those with nothing to send go:
// they start again from the shared bucket.
void BatchedRateLimiter::forgetIdle(std::int64_t now)
{
    for (auto at = views_.begin(); at != views_.end();)
        at = at->second.pending == 0 && at->second.fullAt <= now ? views_.erase(at) : std::next(at);
    if (views_.size() < maxKeys_) return;
    for (auto at = views_.begin(); at != views_.end();) at = at->second.pending == 0 ? views_.erase(at) : std::next(at);
}

void BatchedRateLimiter::flush()
{
    if (times_.interval == 0) return;
    std::lock_guard<std::mutex> one(flushing_);
    const std::int64_t now = clock_();
    std::vector<std::pair<std::string, std::int64_t>> sent;  // key, requests
    {
        std::lock_guard<std::mutex> lock(mutex_);
        forgetIdle(now);
        for (auto& [key, view] : views_) {
            if (view.pending == 0) continue;
            sent.emplace_back(key, view.pending);
            view.pending = 0;
        }
    }
    // In one order in every process, so that two flushes at once on
    // PostgreSQL wait for each other's rows rather than deadlock.
    std::sort(sent.begin(), sent.end());
    std::vector<BoardStore::BucketSpending> spending;
    spending.reserve(sent.size());
    for (const auto& [key, requests] : sent) spending.push_back({name_ + " " + key, requests * times_.interval});
    std::vector<std::int64_t> fullAt;
    try {
        pruneBucketsNowAndThen(store_, nextPrune_, now);
        if (!spending.empty()) fullAt = store_.addToBuckets(spending, now);
    } catch (const std::exception& error) {
        if (!failing_)
            log_("board: the " + name_ +
                 " limit cannot reach the database; each process limits on its own: " + error.what());
        failing_ = true;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (fullAt.size() < sent.size()) {  // not sent: sent with the next flush
        for (const auto& [key, requests] : sent) views_[key].pending += requests;
        return;
    }
    if (failing_) log_("board: the " + name_ + " limit reaches the database again");
    failing_ = false;
    for (std::size_t at = 0; at < sent.size(); ++at) {
        View& view = views_[sent[at].first];
        // The shared bucket, with what this process let through since it was sent.
        view.fullAt = std::max(view.fullAt, fullAt[at] + view.pending * times_.interval);
    }
}

std::size_t BatchedRateLimiter::keys() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return views_.size();
}

}  // namespace board
