// The board's database on a PostgreSQL server (libpqxx): one connection,
// statements prepared once per connection, as many board processes as wanted.
#pragma once

#include "SqlSession.h"

namespace board {

std::unique_ptr<SqlSession> openPostgresSession(const std::string& url);

}  // namespace board
