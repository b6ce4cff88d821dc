// The board's storage on SQLite and on a real PostgreSQL server, the same
// tests for both: migrations, single-use tickets, bests and totals, ranks.
#include "BoardStore.h"
#include "BoardTestSupport.h"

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
    EXPECT_EQ(store->schemaVersion(), 2);
    store.reset();
    BoardStore reopened(database->url());  // a second start applies nothing again
    EXPECT_EQ(reopened.schemaVersion(), 2);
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

INSTANTIATE_TEST_SUITE_P(Databases, BoardStoreTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
