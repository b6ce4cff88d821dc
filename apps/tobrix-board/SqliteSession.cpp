/*
 * Implements the session on one SQLite connection: run() finds or prepares a statement by name,
 * binds the values and copies the rows out as text, while scripts, BEGIN and COMMIT go through
 * runScript(). Failures become StoreError with SQLite's own message, except in rollback(), which
 * ignores them. The connection is opened without SQLite's mutex, so two threads must not use it at
 * once.
 */
#include "SqliteSession.h"

#include <sqlite3.h>

#include <unordered_map>

namespace board {
namespace {

// A statement for the lifetime of its connection.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct ConnectionDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// SQLite numbers its parameters ?1, ?2: the shared texts say $1, $2.
std::string sqliteText(const char* sql)
{
    std::string text = sql;
    // "id = $1" becomes "id = ?1"; a '$' before anything but a digit stays. Comparing at + 1 with
    // the size keeps an empty text from wrapping below zero.
    for (std::size_t at = 0; at + 1 < text.size(); ++at)
        if (text[at] == '$' && text[at + 1] >= '0' && text[at + 1] <= '9') text[at] = '?';
    return text;
}

class SqliteSession final : public SqlSession {
public:
    explicit SqliteSession(const std::string& path)
    {
        sqlite3* opened = nullptr;
        const int result = sqlite3_open_v2(path.c_str(), &opened,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // SQLite can hand back a connection even when opening fails. Owning it before the check
        // gets it closed on the throw, after its message was read.
        db_.reset(opened);
        if (result != SQLITE_OK)
            throw StoreError("cannot open the SQLite database " + path + ": " +
                             (opened ? sqlite3_errmsg(opened) : sqlite3_errstr(result)));
        // Writers from other connections and processes are waited for, not failed.
        sqlite3_busy_timeout(db_.get(), 5000);
        // synchronous and foreign_keys belong to the connection, not the file, so each new session
        // has to set them again.
        runScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }

    void runScript(const std::string& sql) override
    {
        char* message = nullptr;
        if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied before the buffer is freed, since the exception needs the text afterwards.
            const std::string error = message ? message : sqlite3_errmsg(db_.get());
            sqlite3_free(message);
            throw StoreError("SQLite: " + error);
        }
    }

    std::vector<SqlRow> run(const SqlStatement& statement, const std::vector<SqlValue>& values) override
    {
        sqlite3_stmt* prepared = prepare(statement);
        // The statement is reused, and SQLite refuses to bind to one still in mid-run, so the
        // reset comes first. Clearing keeps values of an earlier run out of slots this one leaves
        // unset.
        sqlite3_reset(prepared);
        sqlite3_clear_bindings(prepared);
        for (std::size_t index = 0; index < values.size(); ++index) {
            // SQLite counts parameters from 1: values[0] goes to $1.
            const int slot = static_cast<int>(index + 1);
            const SqlValue& value = values[index];
            int bound = SQLITE_OK;
            // SQLITE_TRANSIENT makes SQLite copy the text, so the statement never points into
            // `values`. A monostate reaches the last branch and binds NULL.
            if (const auto* number = std::get_if<std::int64_t>(&value))
                bound = sqlite3_bind_int64(prepared, slot, *number);
            else if (const auto* text = std::get_if<std::string>(&value))
                bound =
                    sqlite3_bind_text(prepared, slot, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            else
                bound = sqlite3_bind_null(prepared, slot);
            if (bound != SQLITE_OK) fail(statement);
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int stepped = sqlite3_step(prepared);
            if (stepped == SQLITE_DONE) break;
            if (stepped != SQLITE_ROW) {
                // The reset repeats the step's error, so fail() still reports what went wrong in
                // the step.
                sqlite3_reset(prepared);
                fail(statement);
            }
            SqlRow row;
            const int count = sqlite3_column_count(prepared);
            row.columns.reserve(static_cast<std::size_t>(count));
            for (int column = 0; column < count; ++column) {
                // NULL becomes an empty optional, which keeps it apart from an empty text.
                if (sqlite3_column_type(prepared, column) == SQLITE_NULL) {
                    row.columns.emplace_back();
                    continue;
                }
                // The text is fetched before its byte count, so that the count is that of the
                // converted text. The pointer lasts only until the next step, hence the copy.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, column));
                row.columns.emplace_back(
                    std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(prepared, column))));
            }
            rows.push_back(std::move(row));
        }
        // Read before another statement can alter the connection's count; it has a meaning only
        // after an INSERT, UPDATE or DELETE.
        changed_ = sqlite3_changes(db_.get());
        sqlite3_reset(prepared);
        return rows;
    }

    std::int64_t changedRows() const override { return changed_; }
    void begin() override { runScript("BEGIN IMMEDIATE"); }
    void commit() override { runScript("COMMIT"); }
    // Calls sqlite3_exec directly because runScript() throws, which would end the program in a
    // noexcept method.
    void rollback() noexcept override { sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr); }
    void lockSchema() override {}  // BEGIN IMMEDIATE holds the only write lock already
    const char* dialect() const override { return "sqlite"; }

private:
    sqlite3_stmt* prepare(const SqlStatement& statement)
    {
        // The name alone is the key: two statements with different SQL must not share one, or the
        // second would run the first's text.
        auto found = prepared_.find(statement.name);
        if (found != prepared_.end()) return found->second.get();
        sqlite3_stmt* made = nullptr;
        const std::string text = sqliteText(statement.sql);
        if (sqlite3_prepare_v3(db_.get(), text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &made, nullptr) != SQLITE_OK)
            fail(statement);
        return prepared_.emplace(statement.name, Statement(made)).first->second.get();
    }

    [[noreturn]] void fail(const SqlStatement& statement)
    {
        throw StoreError(std::string("SQLite, ") + statement.name + ": " + sqlite3_errmsg(db_.get()));
    }

    // Declared before prepared_, so destruction finalizes the statements first and closes the
    // connection after them.
    std::unique_ptr<sqlite3, ConnectionDeleter> db_;
    std::unordered_map<std::string, Statement> prepared_;
    std::int64_t changed_ = 0;
};

}  // namespace

std::unique_ptr<SqlSession> openSqliteSession(const std::string& path) { return std::make_unique<SqliteSession>(path); }

}  // namespace board
