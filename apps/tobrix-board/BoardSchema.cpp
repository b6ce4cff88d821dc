#include "BoardSchema.h"

#include <string>
#include <utility>

namespace board {

// A player's line holds its bests and total, kept as games are accepted, so a
// board is read off an index. *_at is when the score was reached: of equal
// scores the earlier comes first. The secret is only ever kept as its hash.
#define TOBRIX_BOARD_SCHEMA_V1(GAME_ID)                                                                                \
    "CREATE TABLE tickets ("                                                                                           \
    "  ticket TEXT PRIMARY KEY,"                                                                                       \
    "  seed BIGINT NOT NULL,"                                                                                          \
    "  issued_at BIGINT NOT NULL,"                                                                                     \
    "  used_at BIGINT);"                                                                                               \
    "CREATE INDEX tickets_by_age ON tickets (issued_at);"                                                              \
    "CREATE TABLE games ("                                                                                             \
    "  id " GAME_ID ","                                                                                                \
    "  player_hash TEXT NOT NULL,"                                                                                     \
    "  name TEXT NOT NULL,"                                                                                            \
    "  mode TEXT NOT NULL,"                                                                                            \
    "  score BIGINT NOT NULL,"                                                                                         \
    "  seed BIGINT NOT NULL,"                                                                                          \
    "  replay TEXT NOT NULL,"                                                                                          \
    "  accepted_at BIGINT NOT NULL);"                                                                                  \
    "CREATE INDEX games_by_player ON games (player_hash);"                                                             \
    "CREATE TABLE players ("                                                                                           \
    "  player_hash TEXT PRIMARY KEY,"                                                                                  \
    "  name TEXT NOT NULL,"                                                                                            \
    "  endless_best BIGINT, endless_at BIGINT,"                                                                        \
    "  short_best BIGINT, short_at BIGINT,"                                                                            \
    "  total BIGINT NOT NULL DEFAULT 0, total_at BIGINT,"                                                              \
    "  games BIGINT NOT NULL DEFAULT 0);"                                                                              \
    "CREATE INDEX players_by_endless ON players (endless_best DESC, endless_at);"                                      \
    "CREATE INDEX players_by_short ON players (short_best DESC, short_at);"                                            \
    "CREATE INDEX players_by_total ON players (total DESC, total_at);"

// A board read off its index alone: the indexes hold every column the
// board's first N and their order need, so no table row is fetched.
#define TOBRIX_BOARD_SCHEMA_V2                                                                                         \
    "DROP INDEX players_by_endless; DROP INDEX players_by_short; DROP INDEX players_by_total;"                         \
    "CREATE INDEX players_by_endless ON players (endless_best DESC, endless_at, player_hash, name);"                   \
    "CREATE INDEX players_by_short ON players (short_best DESC, short_at, player_hash, name);"                         \
    "CREATE INDEX players_by_total ON players (total DESC, total_at, player_hash, name);"

// Rate-limit buckets shared by every process on the database: one row per
// limited key (an address or a player's hash, behind the limit's name) with
// the time its bucket is full again. A row whose time has passed is the same
// as no row, so pruning those loses nothing. PostgreSQL keeps them unlogged:
// they need no crash safety, and a read is not held up by a WAL flush.
#define TOBRIX_BOARD_SCHEMA_V3(CREATE_TABLE, WITHOUT_ROWID)                                                            \
    CREATE_TABLE " rate_limits (bucket TEXT PRIMARY KEY, full_at BIGINT NOT NULL)" WITHOUT_ROWID ";"

const std::vector<Migration>& migrations()
{
    static const std::vector<Migration> all = {
        {1, TOBRIX_BOARD_SCHEMA_V1("INTEGER PRIMARY KEY"), TOBRIX_BOARD_SCHEMA_V1("BIGSERIAL PRIMARY KEY")},
        {2, TOBRIX_BOARD_SCHEMA_V2, TOBRIX_BOARD_SCHEMA_V2},
        {3, TOBRIX_BOARD_SCHEMA_V3("CREATE TABLE", " WITHOUT ROWID"),
         TOBRIX_BOARD_SCHEMA_V3("CREATE UNLOGGED TABLE", "")},
    };
    return all;
}

#undef TOBRIX_BOARD_SCHEMA_V3

#undef TOBRIX_BOARD_SCHEMA_V2

#undef TOBRIX_BOARD_SCHEMA_V1

namespace sql {

const SqlStatement appliedVersions{"applied_versions", "SELECT version FROM schema_migrations ORDER BY version"};
const SqlStatement recordVersion{"record_version",
                                 "INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)"};
const SqlStatement addTicket{"add_ticket", "INSERT INTO tickets (ticket, seed, issued_at) VALUES ($1, $2, $3)"};
const SqlStatement claimTicket{"claim_ticket", "UPDATE tickets SET used_at = $2"
                                               " WHERE ticket = $1 AND used_at IS NULL AND issued_at > $3"
                                               " RETURNING seed"};
const SqlStatement ticketState{"ticket_state", "SELECT used_at, issued_at FROM tickets WHERE ticket = $1"};
const SqlStatement dropOldTickets{"drop_old_tickets", "DELETE FROM tickets WHERE issued_at < $1"};
const SqlStatement addGame{"add_game", "INSERT INTO games (player_hash, name, mode, score, seed, replay, accepted_at)"
                                       " VALUES ($1, $2, $3, $4, $5, $6, $7)"};
const SqlStatement addToPlayer{
    "add_to_player",
    "INSERT INTO players (player_hash, name, endless_best, endless_at, short_best, short_at, total, total_at, games)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, 1)"
    " ON CONFLICT (player_hash) DO UPDATE SET"
    "  name = excluded.name,"
    "  endless_at = CASE WHEN excluded.endless_best > COALESCE(players.endless_best, -1)"
    "    THEN excluded.endless_at ELSE players.endless_at END,"
    "  endless_best = CASE WHEN excluded.endless_best > COALESCE(players.endless_best, -1)"
    "    THEN excluded.endless_best ELSE players.endless_best END,"
    "  short_at = CASE WHEN excluded.short_best > COALESCE(players.short_best, -1)"
    "    THEN excluded.short_at ELSE players.short_at END,"
    "  short_best = CASE WHEN excluded.short_best > COALESCE(players.short_best, -1)"
    "    THEN excluded.short_best ELSE players.short_best END,"
    "  total_at = CASE WHEN excluded.total > 0 THEN excluded.total_at ELSE players.total_at END,"
    "  total = players.total + excluded.total,"
    "  games = players.games + 1"};
// A generic cell rate: a bucket's full_at moves $3 microseconds (one request's
// interval, or several) on from itself or from now ($2), whichever is later.
#define TOBRIX_BOARD_SPEND_FROM_BUCKET                                                                                 \
    "INSERT INTO rate_limits (bucket, full_at) VALUES ($1, CAST($2 AS BIGINT) + CAST($3 AS BIGINT))"                   \
    " ON CONFLICT (bucket) DO UPDATE SET"                                                                              \
    "  full_at = CASE WHEN rate_limits.full_at > CAST($2 AS BIGINT) THEN rate_limits.full_at + $3"                     \
    "    ELSE excluded.full_at END"

// A request is allowed while full_at stays within the burst's window ($4) of
// now; a refused one changes nothing and returns no row.
const SqlStatement takeFromBucket{"take_from_bucket", TOBRIX_BOARD_SPEND_FROM_BUCKET
                                  " WHERE rate_limits.full_at + $3 <= CAST($2 AS BIGINT) + $4 RETURNING full_at"};

#undef TOBRIX_BOARD_SPEND_FROM_BUCKET

// Requests let through already (batched reads), added whatever the buckets
// hold, `rows` buckets a statement: $1 is now, then each bucket and the
// microseconds it spent. The texts are made once, for the sizes there are.
const SqlStatement& addToBuckets(std::size_t rows)
{
    static const std::vector<std::pair<std::string, std::string>> texts = [] {
        std::vector<std::pair<std::string, std::string>> made;
        for (std::size_t size = 1; size <= kBucketsAtOnce; size *= 2) {
            std::string sql = "INSERT INTO rate_limits (bucket, full_at) VALUES ";
            for (std::size_t row = 0; row < size; ++row) {
                const std::string bucket = std::to_string(2 + 2 * row), spent = std::to_string(3 + 2 * row);
                sql += (row ? ", ($" : "($") + bucket + ", CAST($1 AS BIGINT) + CAST($" + spent + " AS BIGINT))";
            }
            sql += " ON CONFLICT (bucket) DO UPDATE SET"
                   "  full_at = CASE WHEN rate_limits.full_at > CAST($1 AS BIGINT)"
                   "    THEN rate_limits.full_at + (excluded.full_at - CAST($1 AS BIGINT)) ELSE excluded.full_at END"
                   " RETURNING bucket, full_at";
            made.emplace_back("add_to_buckets_" + std::to_string(size), std::move(sql));
        }
        return made;
    }();
    static const std::vector<SqlStatement> statements = [] {
        std::vector<SqlStatement> made;
        for (const auto& [name, sql] : texts) made.push_back({name.c_str(), sql.c_str()});
        return made;
    }();
    std::size_t index = 0;
    while ((std::size_t{1} << index) < rows) ++index;
    return statements.at(index);
}

const SqlStatement bucketFullAt{"bucket_full_at", "SELECT full_at FROM rate_limits WHERE bucket = $1"};
const SqlStatement dropFullBuckets{"drop_full_buckets", "DELETE FROM rate_limits WHERE full_at <= $1"};
const SqlStatement countBuckets{"count_buckets", "SELECT COUNT(*) FROM rate_limits"};
const SqlStatement gamesAfter{"games_after", "SELECT id, player_hash, mode, score, seed, replay FROM games"
                                             " WHERE id > $1 ORDER BY id LIMIT $2"};

namespace {

// Statement texts per board, from a fixed table of column names.
#define TOBRIX_BOARD_STATEMENTS(BOARD, SCORE, AT)                                                                      \
    {"top_" BOARD, "SELECT name, " SCORE " FROM players WHERE " SCORE " > 0"                                           \
                   " ORDER BY " SCORE " DESC, " AT ", player_hash LIMIT $1"},                                          \
        {"line_" BOARD, "SELECT name, " SCORE " FROM players WHERE player_hash = $1 AND " SCORE " > 0"},               \
        {"ahead_" BOARD, "SELECT COUNT(*) FROM players WHERE " SCORE " > $1"},

const SqlStatement boardStatements[3][3] = {
    {TOBRIX_BOARD_STATEMENTS("endless", "endless_best", "endless_at")},
    {TOBRIX_BOARD_STATEMENTS("short", "short_best", "short_at")},
    {TOBRIX_BOARD_STATEMENTS("total", "total", "total_at")},
};

#undef TOBRIX_BOARD_STATEMENTS

}  // namespace

const SqlStatement& top(Board board) { return boardStatements[static_cast<int>(board)][0]; }
const SqlStatement& playerLine(Board board) { return boardStatements[static_cast<int>(board)][1]; }
const SqlStatement& countAhead(Board board) { return boardStatements[static_cast<int>(board)][2]; }

}  // namespace sql
}  // namespace board
