/*
 * Runs each game in a forked child that sends its record back as JSON through a pipe. playGames
 * keeps up to `jobs` children going, waits in poll for their output, and gathers it with drain
 * until the pipe closes; finish then reaps the child and parses the text. The first failure ends
 * the loop, and the children still running are stopped.
 */
#include "GamePool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    // Index into both `plans` and `records`, so results land in plan order whichever worker
    // finishes first.
    std::size_t plan = 0;
    std::string output;
};

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    // A pipe may accept only part of the text at a time, so the loop goes on from where the last
    // write stopped.
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool start(const GamePlan& plan, std::size_t index, const RunLimits& limits, Worker& worker, std::string& error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    // The child inherits a copy of the stdio buffers; text still waiting in them could be printed
    // twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const bool written = writeAll(fds[1], toJson(playGame(plan, limits)));
        close(fds[1]);
        // Leaves without running the exit handlers and static destructors copied from the parent.
        // A non-zero code makes finish report the game as failed.
        _exit(written ? 0 : 3);
    }
    // The parent must drop its write end, or the pipe would never report its end, and workers
    // forked later would inherit it too.
    close(fds[1]);
    worker = Worker{pid, fds[0], index, {}};
    return true;
}

// Reads what is there; true once the worker closed its end.
bool drain(Worker& worker)
{
    char buffer[65536];
    const ssize_t n = read(worker.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    // Zero is the end of the output. A read error also ends the worker here, and finish then
    // judges it by its exit status and its text.
    if (n <= 0) return true;
    worker.output.append(buffer, static_cast<std::size_t>(n));
    return false;
}

bool finish(Worker& worker, const GamePlan& plan, GameRecord& record, std::string& error)
{
    close(worker.fd);
    int status = 0;
    // Waiting only after the pipe has closed matters: a child with a record larger than the pipe
    // holds would block in write while the parent blocked here.
    while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {}
    char what[96];
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::snprintf(what, sizeof what, "the worker of game %d (seed %u) failed (status %d)", plan.index, plan.seed,
                      status);
        error = what;
        return false;
    }
    std::string parseError;
    if (!fromJson(worker.output, record, parseError)) {
        std::snprintf(what, sizeof what, "game %d (seed %u) sent an unreadable record: ", plan.index, plan.seed);
        error = what + parseError;
        return false;
    }
    return true;
}

}  // namespace

bool playGames(const std::vector<GamePlan>& plans, const RunLimits& limits, int jobs,
               const std::function<void(int)>& onDone, std::vector<GameRecord>& records, std::string& error)
{
    records.assign(plans.size(), GameRecord{});
    std::vector<Worker> running;
    std::size_t next = 0;
    int done = 0;
    bool ok = true;
    while (ok && (next < plans.size() || !running.empty())) {
        while (ok && next < plans.size() && static_cast<int>(running.size()) < jobs) {
            Worker worker;
            ok = start(plans[next], next, limits, worker, error);
            if (ok) running.push_back(worker);
            ++next;
        }
        // If the first start failed there is nothing to watch, and poll without a timeout would
        // not return.
        if (running.empty()) break;
        std::vector<pollfd> fds;
        for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            error = std::string("poll: ") + std::strerror(errno);
            ok = false;
        }
        // Going backwards keeps fds[i] and running[i] in step, since an erase shifts only entries
        // already handled.
        for (std::size_t i = running.size(); ok && i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (!drain(running[i])) continue;
            Worker worker = running[i];
            // Taken off the list before finish closes and reaps it, so the clean-up below cannot
            // do so a second time.
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            ok = finish(worker, plans[worker.plan], records[worker.plan], error);
            if (ok && onDone) onDone(++done);
        }
    }
    // After a failure: stop the workers still running, and wait for them.
    for (Worker& w : running) {
        kill(w.pid, SIGTERM);
        close(w.fd);
        while (waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {}
    }
    return ok;
}
