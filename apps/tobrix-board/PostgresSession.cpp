/*
 * Implements SqlSession over one libpqxx connection. Statements run in the transaction opened by
 * begin() or, without one, in a short-lived nontransaction that current() creates and guard()
 * removes. Apart from rollback(), which swallows its errors, database work goes through guard(),
 * which turns library exceptions into StoreError. The object has no locking of its own, so one
 * thread at a time may use it.
 */
#include "PostgresSession.h"

#include <pqxx/pqxx>

#include <unordered_set>

namespace board {
namespace {

class PostgresSession final : public SqlSession {
public:
    explicit PostgresSession(const std::string& url) : connection_(url) {}

    void runScript(const std::string& sql) override
    {
        guard([&] { current().exec(sql); });
    }

    std::vector<SqlRow> run(const SqlStatement& statement, const std::vector<SqlValue>& values) override
    {
        std::vector<std::optional<std::string>> texts;
        texts.reserve(values.size());
        for (const SqlValue& value : values) {
            // Numbers travel as decimal text, and an empty optional becomes SQL NULL, which is
            // distinct from an empty string.
            if (const auto* number = std::get_if<std::int64_t>(&value))
                texts.emplace_back(std::to_string(*number));
            else if (const auto* text = std::get_if<std::string>(&value))
                texts.emplace_back(*text);
            else
                texts.emplace_back();
        }
        std::vector<SqlRow> rows;
        guard([&] {
            // The name alone identifies a prepared statement, so two different SQL texts must not
            // share one. It is recorded only after prepare succeeds, and it outlasts a rollback,
            // as prepared statements belong to the connection.
            if (!prepared_.count(statement.name)) {
                connection_.prepare(statement.name, statement.sql);
                prepared_.insert(statement.name);
            }
            const pqxx::result result =
                current().exec_prepared(statement.name, pqxx::prepare::make_dynamic_params(texts));
            changed_ = result.affected_rows();
            rows.reserve(result.size());
            for (const pqxx::row& found : result) {
                SqlRow row;
                row.columns.reserve(found.size());
                for (const pqxx::field& field : found) {
                    // Null is kept apart from empty text, because callers such as claimTicket
                    // decide on isNull.
                    if (field.is_null())
                        row.columns.emplace_back();
                    else
                        row.columns.emplace_back(std::string(field.c_str(), field.size()));
                }
                rows.push_back(std::move(row));
            }
        });
        return rows;
    }

    std::int64_t changedRows() const override { return changed_; }

    void begin() override
    {
        guard([&] { work_ = std::make_unique<pqxx::work>(connection_); });
    }
    void commit() override
    {
        guard([&] {
            // When this throws, work_ stays set, so the rollback() that follows still has a
            // transaction to abort and clear.
            work_->commit();
            work_.reset();
        });
    }
    void rollback() noexcept override
    {
        // Errors are swallowed so that the exception which caused the rollback reaches the caller;
        // work_ is cleared either way.
        try {
            if (work_) work_->abort();
        } catch (...) {}
        work_.reset();
    }
    // Held until the migrations' transaction ends, so two processes starting
    // together apply them once.
    void lockSchema() override { runScript("SELECT pg_advisory_xact_lock(7106)"); }
    const char* dialect() const override { return "postgresql"; }

private:
    pqxx::transaction_base& current()
    {
        if (work_) return *work_;
        single_ = std::make_unique<pqxx::nontransaction>(connection_);
        return *single_;
    }

    template <class Body>
    void guard(Body&& body)
    {
        try {
            body();
            single_.reset();
        } catch (const std::exception& error) {
            // A connection allows one transaction object at a time, so a leftover single_ would
            // block the next begin() or statement.
            single_.reset();
            throw StoreError(std::string("PostgreSQL: ") + error.what());
        }
    }

    // Declared before the transactions, and so destroyed after them; both refer to it.
    pqxx::connection connection_;
    std::unique_ptr<pqxx::work> work_;
    std::unique_ptr<pqxx::nontransaction> single_;  // a statement outside a transaction
    std::unordered_set<std::string> prepared_;
    std::int64_t changed_ = 0;
};

}  // namespace

std::unique_ptr<SqlSession> openPostgresSession(const std::string& url)
{
    try {
        return std::make_unique<PostgresSession>(url);
    } catch (const StoreError&) {
        throw;
    } catch (const std::exception& error) {
        throw StoreError(std::string("cannot connect to PostgreSQL: ") + error.what());
    }
}

}  // namespace board
