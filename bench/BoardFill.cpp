// board_fill DB PLAYERS: fills a board's database with PLAYERS players, each
// with one endless, one short game and their total, in one transaction, for
// bench/board-reads.sh. Scores are spread so that the boards have ties and
// long runs of distinct scores, as real ones do.
#include "BoardSchema.h"
#include "BoardStore.h"

#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: board_fill DB PLAYERS\n");
        return 2;
    }
    const std::string url = argv[1];
    const long players = std::strtol(argv[2], nullptr, 10);
    try {
        board::BoardStore store(url);  // the schema, migrated
        auto session = board::openSqlSession(url);
        std::mt19937 random(7);
        std::lognormal_distribution<double> scores(3.0, 0.8);
        session->begin();
        for (long player = 0; player < players; ++player) {
            const std::string hash = "bench-player-" + std::to_string(player);
            const std::string name = "Player " + std::to_string(player % 100000);
            const std::int64_t endless = static_cast<std::int64_t>(scores(random)) + 1;
            const std::int64_t shortScore = static_cast<std::int64_t>(scores(random) / 2) + 1;
            for (const auto& [mode, score] :
                 {std::pair<const char*, std::int64_t>{"endless", endless}, {"short", shortScore}})
                session->run(board::sql::addGame, {hash, name, std::string(mode), score, std::int64_t{7},
                                                   std::string("bench"), std::int64_t{player}});
            session->run(board::sql::addToPlayer, {hash, name, endless, std::int64_t{player}, shortScore,
                                                   std::int64_t{player}, endless + shortScore, std::int64_t{player}});
        }
        session->commit();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "board_fill: %s\n", error.what());
        return 1;
    }
    return 0;
}
