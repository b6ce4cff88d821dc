// The board-read limit per address, shared by the processes on one database
// without a database write per read (reads are the hot path: a write each
// would cost more than the read). Each process decides in memory, from its
// view of the shared bucket, and sends what it let through in one
// transaction every `flushEvery` (BoardStore::addToBuckets), learning the
// bucket as all processes left it. A key this process has not seen starts
// from the shared bucket (one indexed read, no write).
//
// What sharing this way gives up: between two flushes each process lets a
// client through on its own view, so a client spread over N processes may
// now and then get up to a burst more from each; the shared bucket keeps it
// as a debt and refuses the client until it is paid, so over any longer time
// the rate holds once.
//
// The views are split over shards, each with its own lock, so that request
// threads seldom wait for each other and a flush holds up only one shard at
// a time. Thread-safe. allow() throws StoreError when the database fails; a
// failing flush keeps its counts for the next one and logs a line.
#pragma once

#include "BoardStore.h"
#include "SharedRateLimiter.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace board {

class BatchedRateLimiter {
public:
    using Log = std::function<void(const std::string&)>;

    // flushEvery (microseconds) 0: no thread of its own, the owner calls
    // flush(). perMinute 0 turns the limit off. About `maxKeys` views are kept.
    BatchedRateLimiter(BoardStore& store, std::string name, double perMinute, double burst, std::int64_t flushEvery,
                       Log log, MicroClock clock = nullptr, std::size_t maxKeys = 100000);
    ~BatchedRateLimiter();
    BatchedRateLimiter(const BatchedRateLimiter&) = delete;
    BatchedRateLimiter& operator=(const BatchedRateLimiter&) = delete;

    bool allow(const std::string& key, int& retryAfter);
    // Sends the requests let through since the last flush; every key sent
    // learns its bucket as the other processes left it.
    void flush();
    std::size_t keys() const;

private:
    struct View {
        std::int64_t fullAt = 0;   // this process's view of the shared bucket
        std::int64_t pending = 0;  // requests let through and not yet sent
    };
    struct Shard {
        mutable std::mutex mutex;
        std::unordered_map<std::string, View> views;
        std::vector<std::string> dirty;  // the keys with requests pending, so a flush visits only them
    };
    Shard& shardOf(const std::string& key);
    bool decide(Shard& shard, const std::string& key, View& view, std::int64_t now, int& retryAfter);
    void addPending(Shard& shard, const std::string& key, View& view, std::int64_t requests);
    void forgetIdle(Shard& shard, std::int64_t now, bool overFull);
    void flushEvery(std::int64_t micros);

    BoardStore& store_;
    std::string name_;
    BucketTimes times_;
    Log log_;
    MicroClock clock_;
    std::size_t maxKeys_;
    std::array<Shard, 64> shards_;
    std::atomic<std::size_t> viewCount_{0};
    std::mutex flushing_;         // one flush at a time; guards what follows
    std::int64_t forgotten_ = 0;  // when idle views were last forgotten
    bool failing_ = false;
    std::atomic<std::int64_t> nextPrune_{0};
    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread flusher_;
};

}  // namespace board
