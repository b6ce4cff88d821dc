// One connection to the board's database, as the store sees it: statements
// by name (always prepared, values always bound), transactions, rows as text.
//
// SQLite and PostgreSQL each implement it (SqliteSession, PostgresSession), so
// the schema, the queries and the store's logic exist once (BoardQueries.h,
// BoardStore.cpp). A failing call throws StoreError; a session is used by one
// thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace board {

// What the database said went wrong (connection lost, disk full, ...).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bound value: NULL, an integer or a text.
using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;

// One result row; every column as the database's text, or nothing for NULL.
struct SqlRow {
    std::vector<std::optional<std::string>> columns;

    bool isNull(std::size_t column) const { return !columns.at(column); }
    const std::string& text(std::size_t column) const { return *columns.at(column); }
    std::int64_t integer(std::size_t column) const;  // 0 for NULL
};

// A named statement: its text uses $1, $2, ... for the values, in order.
struct SqlStatement {
    const char* name;
    const char* sql;
};

class SqlSession {
public:
    virtual ~SqlSession() = default;

    // Runs a fixed script of schema statements (no values), in a transaction the caller opened.
    virtual void runScript(const std::string& sql) = 0;
    // Prepares `statement` on first use on this connection, binds `values`, returns every row.
    virtual std::vector<SqlRow> run(const SqlStatement& statement, const std::vector<SqlValue>& values) = 0;
    // The number of rows the last run() changed.
    virtual std::int64_t changedRows() const = 0;

    // A write transaction; for SQLite it takes the write lock at once.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;  // after a failure; never throws
    // Migrations from several processes at once run one after another.
    virtual void lockSchema() = 0;
    // "sqlite" or "postgresql": the one place where the schema scripts differ.
    virtual const char* dialect() const = 0;
};

// Opens a session on `url`: "sqlite:PATH" or "postgresql://...". Throws StoreError.
std::unique_ptr<SqlSession> openSqlSession(const std::string& url);

// Whether this build can open such a url (PostgreSQL needs libpqxx at build time).
bool supportsDatabaseUrl(const std::string& url, std::string& why);

}  // namespace board
