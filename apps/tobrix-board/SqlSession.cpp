/*
 * Picks the database backend by the url's prefix. openSqlSession() asks supportsDatabaseUrl()
 * first, so a url this build cannot open ends in a StoreError with the reason.
 */
#include "SqlSession.h"

#include "SqliteSession.h"
#ifdef TOBRIX_BOARD_POSTGRESQL
#include "PostgresSession.h"
#endif

#include <cstdlib>

namespace board {
namespace {

// Searching backwards from position 0 can match only at the very start.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool isPostgresUrl(const std::string& url)
{
    return startsWith(url, "postgresql://") || startsWith(url, "postgres://");
}

}  // namespace

std::int64_t SqlRow::integer(std::size_t column) const
{
    return isNull(column) ? 0 : std::strtoll(text(column).c_str(), nullptr, 10);
}

bool supportsDatabaseUrl(const std::string& url, std::string& why)
{
    // The prefix has 7 characters, so a bare "sqlite:" without a path falls through to the error.
    if (startsWith(url, "sqlite:") && url.size() > 7) return true;
    if (isPostgresUrl(url)) {
#ifdef TOBRIX_BOARD_POSTGRESQL
        return true;
#else
        why = "this tobrix-board was built without PostgreSQL (libpqxx)";
        return false;
#endif
    }
    why = "the database must be sqlite:PATH or postgresql://...";
    return false;
}

std::unique_ptr<SqlSession> openSqlSession(const std::string& url)
{
    std::string why;
    if (!supportsDatabaseUrl(url, why)) throw StoreError(why);
    if (startsWith(url, "sqlite:")) return openSqliteSession(url.substr(7));
#ifdef TOBRIX_BOARD_POSTGRESQL
    return openPostgresSession(url);
#else
    // Without PostgreSQL the check above has already thrown for such a url; this ends the function
    // for the compiler.
    throw StoreError(why);
#endif
}

}  // namespace board
