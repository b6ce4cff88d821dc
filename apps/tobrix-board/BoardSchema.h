// The board's schema as numbered migrations, and every statement the store
// runs. One text for SQLite and PostgreSQL; the migrations differ only in how
// a row number is made.
#pragma once

#include "Boards.h"
#include "SqlSession.h"

#include <vector>

namespace board {

struct Migration {
    int version;
    const char* sqlite;
    const char* postgresql;
};

// In order; each applied once, in one transaction with its version row.
const std::vector<Migration>& migrations();

namespace sql {

extern const SqlStatement appliedVersions;
extern const SqlStatement recordVersion;
extern const SqlStatement addTicket;
extern const SqlStatement claimTicket;  // returns the seed of a ticket it marked used
extern const SqlStatement ticketState;  // used_at, issued_at
extern const SqlStatement dropOldTickets;
extern const SqlStatement addGame;
extern const SqlStatement addToPlayer;     // the player's bests, total and name after one game
extern const SqlStatement takeFromBucket;  // returns full_at when the request is allowed
// Adds to `rows` buckets at once, rows a power of two up to kBucketsAtOnce;
// returns each bucket and its full_at after it.
constexpr std::size_t kBucketsAtOnce = 64;
const SqlStatement& addToBuckets(std::size_t rows);
extern const SqlStatement bucketFullAt;
extern const SqlStatement dropFullBuckets;
extern const SqlStatement countBuckets;
extern const SqlStatement gamesAfter;  // id, player_hash, mode, score, seed, replay; a batch by id

// A board's first N, a player's line, and how many players are ahead of a score.
const SqlStatement& top(Board board);
const SqlStatement& playerLine(Board board);
const SqlStatement& countAhead(Board board);

}  // namespace sql
}  // namespace board
