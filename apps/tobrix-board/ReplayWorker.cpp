/*
 * Runs each replay in a forked process and turns its output and exit status into a Verdict.
 * verify() waits for a free slot, then runWorker() puts the recording in a memory file, forks, and
 * reads the answer from a pipe until it ends, grows too long or the deadline passes. The child
 * only redirects its descriptors, sets its limits and executes the command. Threads share the slot
 * count, guarded by mutex_; the rest of a run is local to its call.
 */
#include "ReplayWorker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

namespace board {
namespace {

// Closes a descriptor with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take only part of the text, so the loop carries on from what was written and
        // retries after a signal.
        const ssize_t now = write(fd, text.data() + written, text.size() - written);
        if (now < 0 && errno == EINTR) continue;
        if (now <= 0) return false;
        written += static_cast<std::size_t>(now);
    }
    return true;
}

void limit(int resource, rlim_t value)
{
    const rlimit bound{value, value};
    setrlimit(resource, &bound);
}

// In the forked child: only async-signal-safe calls until exec.
[[noreturn]] void becomeWorker(int input, int output, char* const* arguments, const WorkerLimits& limits)
{
    // The copies made by dup2 lack the close-on-exec flag, so they survive execv while the
    // originals do not.
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    syscall(SYS_close_range, 3u, ~0u, 0u);  // nothing of the server's: sockets, database
    // The soft limit sends SIGXCPU and the hard one, a second later, SIGKILL: with 10 seconds, at
    // 10 and at 11. endedHow() reads both as taking too long.
    const rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds) + 1};
    setrlimit(RLIMIT_CPU, &cpu);
#if !defined(TOBRIX_SANITIZED)
    // AddressSanitizer reserves terabytes of address space up front.
    limit(RLIMIT_AS, limits.memoryBytes);
#endif
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_FSIZE, 0);  // writes no files
    limit(RLIMIT_NOFILE, 64);
    execv(arguments[0], arguments);
    // Reached only when execv fails. _exit skips the exit handlers and buffered output copied from
    // the server, and endedHow() recognises 127.
    _exit(127);
}

std::string endedHow(int status)
{
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU || signal == SIGKILL) return "the replay took too long to verify";
        return std::string("the replay crashed the verifier (") + strsignal(signal) + ")";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "the verifier could not be started";
    // Exit status 0 can appear here, when the worker ended normally but its line did not parse.
    return "the verifier gave no verdict (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
}

}  // namespace

// Fewer than one slot would leave verify() waiting forever, so the count is raised to 1.
ReplayWorker::ReplayWorker(std::vector<std::string> command, WorkerLimits limits, int slots)
    : command_(std::move(command)), limits_(limits), free_(slots < 1 ? 1 : slots)
{}

Verdict ReplayWorker::verify(const std::string& recording)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        released_.wait(lock, [&] { return free_ > 0; });
        --free_;
    }
    Verdict verdict = runWorker(recording);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++free_;
    }
    released_.notify_one();
    return verdict;
}

Verdict ReplayWorker::runWorker(const std::string& recording)
{
    Verdict failed;
    // The recording in an anonymous file, so the worker reads it at its own pace.
    Descriptor input(memfd_create("tobrix-replay", MFD_CLOEXEC));
    int pipeEnds[2];
    // The child shares this file's offset, which writing left at the end; without the seek the
    // worker would read an empty recording. Close-on-exec on the pipe keeps workers started by
    // other threads from holding its write end.
    if (input.get() < 0 || !writeAll(input.get(), recording) || lseek(input.get(), 0, SEEK_SET) != 0 ||
        pipe2(pipeEnds, O_CLOEXEC) != 0) {
        failed.error = std::string("the verifier could not be started (") + std::strerror(errno) + ")";
        return failed;
    }
    Descriptor output(pipeEnds[0]), workerOutput(pipeEnds[1]);

    // Built before the fork because another thread may hold the allocator's lock at that moment,
    // and the child could then hang on an allocation. The copy supplies the writable strings that
    // execv's signature asks for.
    std::vector<std::string> words = command_;
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(&word[0]);
    arguments.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        failed.error = std::string("the verifier could not be started (") + std::strerror(errno) + ")";
        return failed;
    }
    if (pid == 0) becomeWorker(input.get(), workerOutput.get(), arguments.data(), limits_);
    // While the parent kept its own write end open, read would never report the end of the
    // worker's output.
    workerOutput.reset();

    // Its verdict is one short line; more than a few KiB is not one.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.wallSeconds);
    bool overran = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The time left is computed afresh on each pass, so interrupted polls and output that
        // trickles in do not extend the deadline.
        if (left.count() <= 0) {
            overran = true;
            break;
        }
        pollfd ready{output.get(), POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(output.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
        if (line.size() > 16384) break;
    }
    // The process has not been waited for yet, so its pid cannot have been reused and the signal
    // reaches no other process.
    if (overran || line.size() > 16384) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (overran) {
        failed.error = "the replay took too long to verify";
        return failed;
    }
    Verdict verdict;
    // A line counts only with a normal exit of status 0, so a worker that crashes after printing a
    // verdict is still refused.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && parseVerdict(line, verdict)) return verdict;
    failed.error = endedHow(status);
    return failed;
}

bool parseVerdict(const std::string& line, Verdict& verdict)
{
    tobrix::ReplayVerdict found;
    if (!tobrix::parseVerdictJson(line, found)) return false;
    // Clears fields left from earlier use. On a line that does not parse, the caller's verdict is
    // not touched.
    verdict = Verdict{};
    static_cast<tobrix::ReplayVerdict&>(verdict) = std::move(found);
    verdict.ran = true;
    return true;
}

}  // namespace board
