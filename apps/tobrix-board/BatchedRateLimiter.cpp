#include "BatchedRateLimiter.h"

#include <algorithm>
#include <chrono>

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

// The last requests let through are sent before it goes.
BatchedRateLimiter::~BatchedRateLimiter()
{
    if (!flusher_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    flusher_.join();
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

BatchedRateLimiter::Shard& BatchedRateLimiter::shardOf(const std::string& key)
{
    return shards_[std::hash<std::string>{}(key) % shards_.size()];
}

void BatchedRateLimiter::addPending(Shard& shard, const std::string& key, View& view, std::int64_t requests)
{
    if (view.pending == 0) shard.dirty.push_back(key);
    view.pending += requests;
}

bool BatchedRateLimiter::decide(Shard& shard, const std::string& key, View& view, std::int64_t now, int& retryAfter)
{
    const std::int64_t from = std::max(view.fullAt, now);
    if (from + times_.interval <= now + times_.window) {
        view.fullAt = from + times_.interval;
        addPending(shard, key, view, 1);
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
    Shard& shard = shardOf(key);
    {
        std::lock_guard<std::mutex> lock(shard.mutex);
        auto found = shard.views.find(key);
        if (found != shard.views.end()) return decide(shard, key, found->second, now, retryAfter);
    }
    // A key new here: what the other processes let through, read outside the lock.
    const std::int64_t shared = store_.bucketFullAt(name_ + " " + key);
    if (viewCount_ >= maxKeys_)
        for (Shard& each : shards_) {
            std::lock_guard<std::mutex> lock(each.mutex);
            forgetIdle(each, now, true);
        }
    std::lock_guard<std::mutex> lock(shard.mutex);
    const auto [at, made] = shard.views.try_emplace(key);
    if (made) ++viewCount_;
    at->second.fullAt = std::max(at->second.fullAt, shared);
    return decide(shard, key, at->second, now, retryAfter);
}

// A view full again for a burst's window and with nothing to send goes: the
// key has been away, and starts again from the shared bucket if it comes
// back. (Kept meanwhile, a view saves a read of the database per request; a
// stale one lets through no more than until its next flush corrects it.)
// When the views are over their number, every one with nothing to send goes.
void BatchedRateLimiter::forgetIdle(Shard& shard, std::int64_t now, bool overFull)
{
    for (auto at = shard.views.begin(); at != shard.views.end();) {
        const View& view = at->second;
        if (view.pending == 0 && (overFull || view.fullAt + times_.window <= now)) {
            at = shard.views.erase(at);
            --viewCount_;
        } else {
            ++at;
        }
    }
}

void BatchedRateLimiter::flush()
{
    if (times_.interval == 0) return;
    std::lock_guard<std::mutex> one(flushing_);
    const std::int64_t now = clock_();
    // Once a second is soon enough to forget idle views.
    const bool forget = now - forgotten_ >= 1'000'000;
    if (forget) forgotten_ = now;
    std::vector<std::pair<std::string, std::int64_t>> sent;  // key, requests
    for (Shard& shard : shards_) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        if (forget) forgetIdle(shard, now, false);
        for (std::string& key : shard.dirty) {
            auto found = shard.views.find(key);
            if (found == shard.views.end() || found->second.pending == 0) continue;
            sent.emplace_back(std::move(key), found->second.pending);
            found->second.pending = 0;
        }
        shard.dirty.clear();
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
    const bool delivered = fullAt.size() == sent.size();
    if (delivered && failing_) {
        log_("board: the " + name_ + " limit reaches the database again");
        failing_ = false;
    }
    for (std::size_t at = 0; at < sent.size(); ++at) {
        const std::string& key = sent[at].first;
        Shard& shard = shardOf(key);
        std::lock_guard<std::mutex> lock(shard.mutex);
        const auto [found, made] = shard.views.try_emplace(key);
        if (made) ++viewCount_;
        View& view = found->second;
        if (!delivered) {
            addPending(shard, key, view, sent[at].second);  // sent with the next flush
            continue;
        }
        // The shared bucket, with what this process let through since it was sent.
        view.fullAt = std::max(view.fullAt, fullAt[at] + view.pending * times_.interval);
    }
}

std::size_t BatchedRateLimiter::keys() const { return viewCount_; }

}  // namespace board
