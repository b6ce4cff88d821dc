/*
 * Keeps tickets, games, boards and rate-limit buckets in an SQL database through SqlSession. A
 * public call holds a Lease for its database work, which takes an idle connection or opens one and
 * puts it back on a normal exit. Writes that belong together run inside inTransaction, and the
 * constructor migrates the schema before any other call can run. Threads share only the idle list,
 * guarded by mutex_, and the constant url_, so the mutex is not held while a statement runs.
 */
#include "BoardStore.h"

#include "BoardSchema.h"

#include <algorithm>
#include <ctime>
#include <unordered_map>

namespace board {

// A connection for one call. One that failed is closed rather than given back:
// it may be broken, and the next call opens a fresh one.
class BoardStore::Lease {
public:
    explicit Lease(BoardStore& store) : store_(store), session_(store.take()) {}
    ~Lease()
    {
        // An exception thrown since construction raises the count, and the session is then
        // destroyed with the Lease instead of rejoining the pool.
        if (std::uncaught_exceptions() == exceptions_) store_.giveBack(std::move(session_));
    }
    SqlSession& operator*() { return *session_; }
    SqlSession* operator->() { return session_.get(); }

private:
    BoardStore& store_;
    std::unique_ptr<SqlSession> session_;
    // A count rather than a yes or no, so a Lease created while another exception is already
    // unwinding still judges only its own call.
    int exceptions_ = std::uncaught_exceptions();
};

namespace {

// Runs `body` in a write transaction, rolled back when it throws.
template <class Body>
void inTransaction(SqlSession& session, Body&& body)
{
    // Stays outside the try, since a begin that fails leaves nothing to roll back; a failing
    // commit is inside and does get rolled back.
    session.begin();
    try {
        body();
        session.commit();
    } catch (...) {
        session.rollback();
        throw;
    }
}

SqlValue orNull(bool present, std::int64_t value) { return present ? SqlValue(value) : SqlValue(); }

}  // namespace

BoardStore::BoardStore(std::string url) : url_(std::move(url))
{
    Lease session(*this);
    migrate(*session);
}

BoardStore::~BoardStore() = default;

std::unique_ptr<SqlSession> BoardStore::take()
{
    {
        // The lock ends before openSqlSession, so a slow connect does not hold up other threads.
        // The pool has no cap: it grows with the number of calls that overlap.
        std::lock_guard<std::mutex> lock(mutex_);
        if (!idle_.empty()) {
            auto session = std::move(idle_.back());
            idle_.pop_back();
            return session;
        }
    }
    return openSqlSession(url_);
}

void BoardStore::giveBack(std::unique_ptr<SqlSession> session)
{
    std::lock_guard<std::mutex> lock(mutex_);
    idle_.push_back(std::move(session));
}

void BoardStore::migrate(SqlSession& session)
{
    inTransaction(session, [&] {
        // Must come after the transaction has begun, because PostgreSQL holds this lock until the
        // transaction ends. The applied versions are read under it, so a process that had to wait
        // sees what the other one recorded and skips it.
        session.lockSchema();
        session.runScript(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT)");
        std::vector<std::int64_t> applied;
        for (const SqlRow& row : session.run(sql::appliedVersions, {})) applied.push_back(row.integer(0));
        for (const Migration& migration : migrations()) {
            if (std::find(applied.begin(), applied.end(), migration.version) != applied.end()) continue;
            session.runScript(std::string(session.dialect()) == "sqlite" ? migration.sqlite : migration.postgresql);
            session.run(sql::recordVersion, {std::int64_t{migration.version}, std::int64_t{std::time(nullptr)}});
        }
    });
}

int BoardStore::schemaVersion()
{
    Lease session(*this);
    int version = 0;
    for (const SqlRow& row : session->run(sql::appliedVersions, {}))
        version = std::max(version, static_cast<int>(row.integer(0)));
    return version;
}

void BoardStore::addTicket(const std::string& ticket, std::uint32_t seed, std::int64_t now)
{
    Lease session(*this);
    session->run(sql::addTicket, {ticket, std::int64_t{seed}, now});
}

TicketClaim BoardStore::claimTicket(const std::string& ticket, std::int64_t now, std::int64_t lifetime,
                                    std::uint32_t& seed)
{
    Lease session(*this);
    // With now 1000000 and a lifetime of 86400, the cutoff passed is 913600. A returned row means
    // this call made the claim; otherwise seed stays untouched.
    const auto claimed = session->run(sql::claimTicket, {ticket, now, now - lifetime});
    if (!claimed.empty()) {
        seed = static_cast<std::uint32_t>(claimed.front().integer(0));
        return TicketClaim::Claimed;
    }
    // Only explains a claim that has already failed: no row is an unknown ticket, a null first
    // column an unused one that was too old.
    const auto state = session->run(sql::ticketState, {ticket});
    if (state.empty()) return TicketClaim::Unknown;
    return state.front().isNull(0) ? TicketClaim::Expired : TicketClaim::Used;
}

void BoardStore::dropTicketsBefore(std::int64_t time)
{
    Lease session(*this);
    session->run(sql::dropOldTickets, {time});
}

void BoardStore::recordGame(const AcceptedGame& game)
{
    Lease session(*this);
    const bool endless = game.mode == Board::Endless;
    inTransaction(*session, [&] {
        session->run(sql::addGame, {game.playerHash, game.name, std::string(boardName(game.mode)), game.score,
                                    std::int64_t{game.seed}, game.replay, game.acceptedAt});
        // An endless game of 500 accepted at 9000 sends 500, 9000, null, null, 500, 9000 after the
        // name; a short game has the nulls first. Sharing the transaction with addGame keeps the
        // player's totals in step with the stored games.
        session->run(sql::addToPlayer,
                     {game.playerHash, game.name, orNull(endless, game.score), orNull(endless, game.acceptedAt),
                      orNull(!endless, game.score), orNull(!endless, game.acceptedAt), game.score, game.acceptedAt});
    });
}

std::vector<BoardEntry> BoardStore::top(Board board, int limit)
{
    Lease session(*this);
    const auto rows = session->run(sql::top(board), {std::int64_t{limit}});
    std::vector<BoardEntry> entries;
    entries.reserve(rows.size());
    for (std::size_t at = 0; at < rows.size(); ++at) {
        BoardEntry entry{static_cast<std::int64_t>(at + 1), rows[at].text(0), rows[at].integer(1)};
        // Scores 50, 40, 40, 30 get ranks 1, 2, 2, 4: a tie copies the rank above it, and the next
        // lower score returns to its position.
        if (!entries.empty() && entries.back().score == entry.score) entry.rank = entries.back().rank;
        entries.push_back(std::move(entry));
    }
    return entries;
}

BoardEntry BoardStore::standing(Board board, const std::string& playerHash)
{
    Lease session(*this);
    const auto line = session->run(sql::playerLine(board), {playerHash});
    if (line.empty()) return {};
    BoardEntry entry{0, line.front().text(0), line.front().integer(1)};
    const auto ahead = session->run(sql::countAhead(board), {entry.score});
    entry.rank = 1 + (ahead.empty() ? 0 : ahead.front().integer(0));
    return entry;
}

bool BoardStore::takeFromBucket(const std::string& bucket, std::int64_t now, std::int64_t interval, std::int64_t window,
                                std::int64_t& wait)
{
    Lease session(*this);
    wait = 0;
    if (!session->run(sql::takeFromBucket, {bucket, now, interval, window}).empty()) return true;
    // For an interval of 5 seconds and a window of 30, a bucket full again 30 seconds from now
    // gives a wait of 30 + 5 - 30 = 5 seconds, here in microseconds.
    const auto fullAt = session->run(sql::bucketFullAt, {bucket});
    // Gone meanwhile (pruned by another process): it is full, the next request goes.
    wait = fullAt.empty() ? 0 : std::max<std::int64_t>(0, fullAt.front().integer(0) + interval - window - now);
    return false;
}

std::vector<std::int64_t> BoardStore::addToBuckets(const std::vector<BucketSpending>& spending, std::int64_t now)
{
    std::unordered_map<std::string, std::int64_t> after;
    after.reserve(spending.size());
    Lease session(*this);
    inTransaction(*session, [&] {
        // As few statements as the sizes allow: 64 at a time, then halves.
        for (std::size_t from = 0; from < spending.size();) {
            // Halving keeps the set of statement sizes small: 100 buckets go as 64, 32 and 4. At
            // least one is left here, so rows never drops to 0.
            std::size_t rows = sql::kBucketsAtOnce;
            while (rows > spending.size() - from) rows /= 2;
            std::vector<SqlValue> values{now};
            values.reserve(1 + 2 * rows);
            for (std::size_t at = from; at < from + rows; ++at) {
                values.emplace_back(spending[at].bucket);
                values.emplace_back(spending[at].spent);
            }
            // Results are keyed by bucket, so the order of the returned rows does not matter; the
            // loop below restores the caller's order.
            for (const SqlRow& row : session->run(sql::addToBuckets(rows), values)) after[row.text(0)] = row.integer(1);
            from += rows;
        }
    });
    std::vector<std::int64_t> fullAt;
    fullAt.reserve(spending.size());
    for (const BucketSpending& each : spending) fullAt.push_back(after.at(each.bucket));
    return fullAt;
}

std::int64_t BoardStore::bucketFullAt(const std::string& bucket)
{
    Lease session(*this);
    const auto fullAt = session->run(sql::bucketFullAt, {bucket});
    return fullAt.empty() ? 0 : fullAt.front().integer(0);
}

void BoardStore::dropFullBuckets(std::int64_t now)
{
    Lease session(*this);
    session->run(sql::dropFullBuckets, {now});
}

std::int64_t BoardStore::bucketCount()
{
    Lease session(*this);
    return session->run(sql::countBuckets, {}).front().integer(0);
}

void BoardStore::forEachGame(const std::function<void(const StoredGame&)>& visit)
{
    std::int64_t after = 0;
    for (;;) {
        std::vector<SqlRow> batch;
        {
            // The Lease ends before the visits, so a visitor may call the store without a second
            // connection being held, and its exception does not cost a pooled one.
            Lease session(*this);
            batch = session->run(sql::gamesAfter, {after, std::int64_t{100}});
        }
        if (batch.empty()) return;
        for (const SqlRow& row : batch) {
            StoredGame game{
                row.integer(0), row.text(1), row.text(2), row.integer(3), static_cast<std::uint32_t>(row.integer(4)),
                row.text(5)};
            after = game.id;
            visit(game);
        }
    }
}

}  // namespace board
