// What the board's tests share: a fresh database of either kind, the board
// program started as a real process, and a raw socket for requests no
// well-behaved client sends.
#pragma once

#include "TempFolder.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace boardtest {

// A database of its own for one test: a file in a temporary folder for
// "sqlite", a fresh database on the tests' PostgreSQL server for "postgresql"
// (tests/board/postgresql.sh, started by CTest). url() is "" when there is no
// such server; skipReason() then says why.
class TestDatabase {
public:
    explicit TestDatabase(const std::string& kind);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& url() const { return url_; }
    const std::string& skipReason() const { return skipReason_; }

private:
    testsupport::TempFolder folder_;
    std::string url_, skipReason_, serverUrl_, name_;
};

// tobrix-board started with `arguments`, stopped (SIGTERM, then waited for) with the object.
class BoardProcess {
public:
    explicit BoardProcess(const std::vector<std::string>& arguments);
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    // The port it listens on, or 0 when it did not start (see log()).
    int port() const { return port_; }
    // Whether it still runs.
    bool running();
    // Stops it and waits until it has gone, with all it logged written.
    void stop();
    // What it wrote to standard error so far.
    std::string log() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    testsupport::TempFolder folder_{"tobrix-board-test"};
};

// One HTTP exchange over a plain socket: `request` is written as it is and
// the answer read until the server closes or `timeoutMs` passes ("" when
// nothing came); `closed` tells whether the server closed the connection.
std::string rawExchange(int port, const std::string& request, int timeoutMs, bool& closed);

// The status code of a raw answer, or 0.
int statusOf(const std::string& answer);

}  // namespace boardtest
