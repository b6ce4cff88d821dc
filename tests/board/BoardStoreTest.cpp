// The board's storage on SQLite and on a real PostgreSQL server, the same
// tests for both: migrations, single-use tickets, bests and totals, ranks,
// rate limits shared by the processes on one database.
#include "BoardStore.h"
#include "BatchedRateLimiter.h"
#include "BoardTestSupport.h"
#include "SharedRateLimiter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using board::AcceptedGame;
using board::Board;
using board::BoardStore;
using board::TicketClaim;

class BoardStoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        database = std::make_unique<boardtest::TestDatabase>(GetParam());
        if (database->url().empty()) GTEST_SKIP() << database->skipReason();
        store = std::make_unique<BoardStore>(database->url());
    }

    void play(const std::string& player, const std::string& name, Board mode, std::int64_t score, std::int64_t at)
    {
        store->recordGame(AcceptedGame{player, name, mode, score, 7, "replay of " + name, at});
    }

    std::unique_ptr<boardtest::TestDatabase> database;
    std::unique_ptr<BoardStore> store;
};

TEST_P(BoardStoreTest, MigrationsRunOnceAndKeepTheRecords)
{
    play("hash-a", "Ann", Board::Endless, 12, 100);
    EXPECT_EQ(store->schemaVersion(), 3);
    store.reset();
    BoardStore reopened(database->url());  // a second start applies nothing again
    EXPECT_EQ(reopened.schemaVersion(), 3);
    ASSERT_EQ(reopened.top(Board::Endless, 10).size(), 1u);
}

TEST_P(BoardStoreTest, ATicketIsGoodForOneGameWithinItsLifetime)
{
    store->addTicket("fresh", 4242, 1000);
    store->addTicket("old", 1, 1000);
    std::uint32_t seed = 0;
    EXPECT_EQ(store->claimTicket("fresh", 1500, 86400, seed), TicketClaim::Claimed);
    EXPECT_EQ(seed, 4242u);
    EXPECT_EQ(store->claimTicket("fresh", 1600, 86400, seed), TicketClaim::Used);
    EXPECT_EQ(store->claimTicket("never issued", 1600, 86400, seed), TicketClaim::Unknown);
    EXPECT_EQ(store->claimTicket("old", 1000 + 86400, 86400, seed), TicketClaim::Expired);
    store->dropTicketsBefore(1001);
    EXPECT_EQ(store->claimTicket("old", 1000 + 86400, 86400, seed), TicketClaim::Unknown);
}

TEST_P(BoardStoreTest, OfClaimsAtOnceOnlyOneWins)
{
    store->addTicket("contested", 9, 1000);
    std::atomic<int> claimed{0}, used{0};
    std::vector<std::thread> claimers;
    for (int i = 0; i < 8; ++i)
        claimers.emplace_back([&] {
            std::uint32_t seed = 0;
            const TicketClaim claim = store->claimTicket("contested", 1001, 86400, seed);
            (claim == TicketClaim::Claimed ? claimed : used) += 1;
        });
    for (std::thread& claimer : claimers) claimer.join();
    EXPECT_EQ(claimed.load(), 1);
    EXPECT_EQ(used.load(), 7);
}

TEST_P(BoardStoreTest, BoardsKeepEachPlayersBestAndTheSumOfTheirGames)
{
    play("hash-a", "Ann", Board::Endless, 5, 100);
    play("hash-a", "Ann", Board::Endless, 3, 101);  // worse: the best stays
    play("hash-b", "Bob", Board::Endless, 9, 102);
    play("hash-a", "Annie", Board::Short, 4, 103);  // the newest name is shown
    play("hash-c", "Cy", Board::Short, 4, 104);     // equal: the earlier first, the same rank

    const auto endless = store->top(Board::Endless, 10);
    ASSERT_EQ(endless.size(), 2u);
    EXPECT_EQ(endless[0].name, "Bob");
    EXPECT_EQ(endless[0].score, 9);
    EXPECT_EQ(endless[1].name, "Annie");
    EXPECT_EQ(endless[1].score, 5);
    EXPECT_EQ(endless[1].rank, 2);

    const auto shortBoard = store->top(Board::Short, 10);
    ASSERT_EQ(shortBoard.size(), 2u);
    EXPECT_EQ(shortBoard[0].name, "Annie");
    EXPECT_EQ(shortBoard[1].name, "Cy");
    EXPECT_EQ(shortBoard[0].rank, 1);
    EXPECT_EQ(shortBoard[1].rank, 1);

    const auto total = store->top(Board::Total, 10);
    ASSERT_EQ(total.size(), 3u);
    EXPECT_EQ(total[0].name, "Annie");
    EXPECT_EQ(total[0].score, 12);  // 5 + 3 + 4
    EXPECT_EQ(store->standing(Board::Total, "hash-c").rank, 3);
    EXPECT_EQ(store->standing(Board::Endless, "hash-c").rank, 0);  // no endless game
    EXPECT_EQ(store->top(Board::Total, 1).size(), 1u);
}

TEST_P(BoardStoreTest, TextIsStoredAsItCameNeverRunAsSql)
{
    const std::string name = "x'); DROP TABLE players;--";
    play("hash-a", name, Board::Endless, 1, 100);
    play("hash-b", "Bob", Board::Endless, 2, 101);
    const auto entries = store->top(Board::Endless, 10);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, name);
}

TEST_P(BoardStoreTest, EveryStoredGameCanBeReadBackWithItsReplay)
{
    for (int game = 0; game < 130; ++game) play("hash-" + std::to_string(game % 3), "P", Board::Short, game, game);
    std::vector<board::StoredGame> games;
    store->forEachGame([&](const board::StoredGame& game) { games.push_back(game); });
    ASSERT_EQ(games.size(), 130u);  // across the batches it reads in
    EXPECT_EQ(games[129].score, 129);
    EXPECT_EQ(games[129].mode, "short");
    EXPECT_EQ(games[129].replay, "replay of P");
    EXPECT_LT(games[0].id, games[129].id);
}

// Two stores on one database stand for two board processes: a client whose
// requests go to both gets one burst and one rate, not one in each.
TEST_P(BoardStoreTest, ARateLimitHoldsAcrossTheProcessesOnOneDatabase)
{
    BoardStore elsewhere(database->url());
    std::int64_t now = 1'800'000'000'000'000;  // microseconds
    const auto clock = [&now] { return now; };
    board::SharedRateLimiter here(*store, "reads", 60, 3, clock), there(elsewhere, "reads", 60, 3, clock);
    int retry = 0;
    EXPECT_TRUE(here.allow("203.0.113.7", retry));
    EXPECT_TRUE(there.allow("203.0.113.7", retry));
    EXPECT_TRUE(here.allow("203.0.113.7", retry));
    EXPECT_FALSE(there.allow("203.0.113.7", retry));  // the burst of three is used up, on either
    EXPECT_EQ(retry, 1);
    EXPECT_FALSE(here.allow("203.0.113.7", retry));
    EXPECT_TRUE(there.allow("198.51.100.1", retry));  // another address has a bucket of its own
    board::SharedRateLimiter tickets(elsewhere, "tickets", 60, 3, clock);
    EXPECT_TRUE(tickets.allow("203.0.113.7", retry));  // and so has another limit

    now += 1'000'000;  // one a second comes back, to whichever process asks first
    EXPECT_TRUE(there.allow("203.0.113.7", retry));
    EXPECT_FALSE(here.allow("203.0.113.7", retry));
    now += 999'999;
    EXPECT_FALSE(there.allow("203.0.113.7", retry));
    EXPECT_EQ(retry, 1);
    now += 10'000'000;  // a full bucket again: a whole burst
    for (int i = 0; i < 3; ++i) EXPECT_TRUE((i % 2 ? here : there).allow("203.0.113.7", retry)) << i;
    EXPECT_FALSE(here.allow("203.0.113.7", retry));
}

TEST_P(BoardStoreTest, RateBucketsFullAgainAreDroppedSoTheTableStaysSmall)
{
    std::int64_t now = 1'800'000'000'000'000;
    board::SharedRateLimiter limiter(*store, "games", 60, 3, [&now] { return now; });
    int retry = 0;
    for (int key = 0; key < 300; ++key) ASSERT_TRUE(limiter.allow("key " + std::to_string(key), retry));
    EXPECT_EQ(store->bucketCount(), 300);
    now += board::kPruneBucketsEvery;  // every bucket is full again by now
    EXPECT_TRUE(limiter.allow("key 0", retry));
    EXPECT_EQ(store->bucketCount(), 1);
    // A bucket dropped was full: its key gets its whole burst, as a new one does.
    EXPECT_TRUE(limiter.allow("key 0", retry));
    EXPECT_TRUE(limiter.allow("key 0", retry));
    EXPECT_FALSE(limiter.allow("key 0", retry));
}

TEST_P(BoardStoreTest, ManyThreadsOnTwoStoresGetOneBurstBetweenThem)
{
    BoardStore elsewhere(database->url());
    const auto clock = [] { return std::int64_t{1'800'000'000'000'000}; };
    board::SharedRateLimiter here(*store, "reads", 1, 20, clock), there(elsewhere, "reads", 1, 20, clock);
    std::atomic<int> allowed{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i)
        clients.emplace_back([&, i] {
            int retry = 0;
            for (int request = 0; request < 10; ++request) allowed += (i % 2 ? here : there).allow("flood", retry);
        });
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(allowed.load(), 20);  // no two requests took the same place in the bucket
}

// Reads are limited in memory and shared a flush at a time: a client spread
// over two processes may get a burst from each at first, but over a minute
// it gets the rate once, not once for each process.
TEST_P(BoardStoreTest, BatchedReadLimitsHoldTheRateOnceAcrossProcesses)
{
    BoardStore elsewhere(database->url());
    std::int64_t now = 1'800'000'000'000'000;
    const auto clock = [&now] { return now; };
    const auto quiet = [](const std::string&) {};
    board::BatchedRateLimiter here(*store, "reads", 60, 3, 0, quiet, clock),
        there(elsewhere, "reads", 60, 3, 0, quiet, clock);
    int served = 0, retry = 0;
    for (int tenth = 0; tenth < 600; ++tenth) {  // ten requests a second for a minute, flushed every 0.1 s
        served += (tenth % 2 ? here : there).allow("203.0.113.7", retry);
        now += 100'000;
        here.flush();
        there.flush();
    }
    EXPECT_GE(served, 60);
    EXPECT_LE(served, 60 + 2 * 3);  // the rate once, a burst at most from each process; alone each would give 63
    EXPECT_TRUE(here.allow("198.51.100.1", retry));  // another address is not held back

    // A key new to a process starts from what the others let through.
    board::BatchedRateLimiter third(elsewhere, "reads", 60, 3, 0, quiet, clock);
    EXPECT_FALSE(third.allow("203.0.113.7", retry));
    EXPECT_GE(retry, 1);
}

TEST_P(BoardStoreTest, BatchedReadLimitsForgetIdleKeys)
{
    std::int64_t now = 1'800'000'000'000'000;
    board::BatchedRateLimiter limiter(
        *store, "reads", 600, 10, 0, [](const std::string&) {}, [&now] { return now; }, 100);
    int retry = 0;
    for (int key = 0; key < 1000; ++key) EXPECT_TRUE(limiter.allow(std::to_string(key), retry));
    limiter.flush();  // all sent, 64 buckets a statement and then fewer: none has anything pending
    EXPECT_EQ(store->bucketCount(), 1000);
    for (const char* key : {"reads 0", "reads 500", "reads 999"})
        EXPECT_EQ(store->bucketFullAt(key), now + 100'000) << key;  // one read's interval each
    for (int key = 1000; key < 1100; ++key) limiter.allow(std::to_string(key), retry);
    EXPECT_LE(limiter.keys(), 200u);  // the views with nothing to send went when the table was full
    now += board::kPruneBucketsEvery;
    limiter.flush();  // the last hundred sent; the first thousand's buckets, full again long since, dropped
    EXPECT_EQ(store->bucketCount(), 100);
    now += board::kPruneBucketsEvery;
    limiter.flush();
    EXPECT_EQ(limiter.keys(), 0u);
    EXPECT_EQ(store->bucketCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, BoardStoreTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
