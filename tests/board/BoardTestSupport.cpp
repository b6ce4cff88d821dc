/*
 * Gives a test its surroundings: a database URL, a running board program and a bare TCP client. A
 * test passes the URL to the program as an argument, takes the port parsed from the program's
 * first output, and sends bytes to that port. Database and process are released by destructors, so
 * their scope decides how long they last. A failed start or exchange shows up as an empty URL,
 * port 0 or an empty answer, though errors from creating the PostgreSQL database are thrown.
 */
#include "BoardTestSupport.h"

#include "Files.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>

extern char** environ;

namespace boardtest {
namespace {

std::string freshName()
{
    std::random_device random;
    return "board_test_" + std::to_string(random()) + std::to_string(random());
}

}  // namespace

// Any kind but "sqlite" takes the PostgreSQL path. The state file's first line is the server's URL
// or "skip", with an optional reason on the second. An unset variable reads as an empty file and
// so skips too.
TestDatabase::TestDatabase(const std::string& kind) : folder_("tobrix-board-db")
{
    if (kind == "sqlite") {
        url_ = "sqlite:" + (folder_ / "board.sqlite3").string();
        return;
    }
    const char* state = std::getenv("TOBRIX_TEST_POSTGRESQL_STATE");
    const auto lines = testsupport::linesOf(state ? testsupport::readFile(state) : "");
    if (lines.empty() || lines[0] == "skip") {
        skipReason_ = lines.size() > 1 ? lines[1]
                                       : "no PostgreSQL server for the tests (run them through CTest, which starts one "
                                         "with tests/board/postgresql.sh)";
        return;
    }
    serverUrl_ = lines[0];
    name_ = freshName();
    // CREATE DATABASE is refused inside a transaction block, hence the nontransaction.
    pqxx::connection admin(serverUrl_);
    pqxx::nontransaction(admin).exec("CREATE DATABASE " + name_);
    url_ = serverUrl_.substr(0, serverUrl_.rfind('/') + 1) + name_;
}

TestDatabase::~TestDatabase()
{
    // An empty name means no database was created on a server, as for sqlite or a skipped test.
    if (name_.empty()) return;
    try {
        pqxx::connection admin(serverUrl_);
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail.
        pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The server goes with the test run anyway.
    }
}

BoardProcess::BoardProcess(const std::vector<std::string>& arguments)
{
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child's standard output goes into the pipe read below, while its standard error goes to
    // a file that log() can read even after the process has ended.
    posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (folder_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addclose(&files, out[0]);
    std::vector<std::string> words = {TOBRIX_BOARD_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so words must stay unchanged until the spawn;
    // the list must end with a null pointer.
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, TOBRIX_BOARD_EXE, &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    // With the parent's writing end closed, a child that exits early gives end of file here
    // instead of leaving the loop to wait out its timeout.
    close(out[1]);
    // Its first line names the port; wait for it, not for a time.
    std::string line;
    pollfd ready{out[0], POLLIN, 0};
    // The 30 seconds apply to each wait for output, not to the whole start.
    while (pid_ > 0 && line.find('\n') == std::string::npos && poll(&ready, 1, 30000) > 0) {
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    const auto colon = line.rfind(':');
    if (line.find("listening on") != std::string::npos && colon != std::string::npos)
        port_ = std::atoi(line.c_str() + colon + 1);
}

BoardProcess::~BoardProcess() { stop(); }

void BoardProcess::stop()
{
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Forgetting the pid makes a second stop() harmless, such as the destructor's after an
    // explicit call, and keeps a reused pid from being signalled.
    pid_ = -1;
}

bool BoardProcess::running()
{
    if (pid_ <= 0) return false;
    int status = 0;
    // Zero means the child has not ended. Otherwise this call has reaped it, so the pid must be
    // dropped.
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
}

std::string BoardProcess::log() const { return testsupport::readFile(folder_ / "stderr"); }

std::string rawExchange(int port, const std::string& request, int timeoutMs, bool& closed)
{
    closed = false;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return "";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "";
    }
    for (std::size_t at = 0; at < request.size();) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; SIGPIPE would end the
        // test program. A send may take just part of the request, so the loop goes on from there.
        const ssize_t sent = send(fd, request.data() + at, request.size() - at, MSG_NOSIGNAL);
        if (sent <= 0) break;  // the server stopped reading: what it answered is read below
        at += static_cast<std::size_t>(sent);
    }
    std::string answer;
    // One deadline covers the whole answer, so a server that trickles bytes cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd ready{fd, POLLIN, 0};
        // The check for left comes first because poll treats a negative timeout as no limit.
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) break;
        char buffer[4096];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        // End of stream and a receive error, such as a reset, both count as closed; running out of
        // time leaves closed false.
        if (got <= 0) {
            closed = true;
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return answer;
}

int statusOf(const std::string& answer)
{
    // The prefix is 9 characters and the code 3, hence at least 12. "HTTP/1.1 404 Not Found" gives
    // 404, as atoi stops at the space.
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
    return std::atoi(answer.c_str() + 9);
}

}  // namespace boardtest
