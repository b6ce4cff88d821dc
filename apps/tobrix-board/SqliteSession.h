// The board's database in one SQLite file: WAL journal, a busy wait instead of
// failing when another connection writes, statements prepared once per connection.
#pragma once

#include "SqlSession.h"

namespace board {

std::unique_ptr<SqlSession> openSqliteSession(const std::string& path);

}  // namespace board
