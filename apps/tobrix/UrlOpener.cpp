/*
 * Starts a program for each link without waiting for it, and remembers its process until it has
 * ended. open() first collects those already finished, then spawns the new one and adds it to the
 * list; collect() removes the ended ones and logs failures.
 */
#include "UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace tobrix {
namespace {

// Closes the file actions whichever way open() leaves.
struct FileActions {
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
    posix_spawn_file_actions_t actions;
};

}  // namespace

UrlOpener::UrlOpener(std::string program, Log log) : program_(std::move(program)), log_(std::move(log)) {}

bool UrlOpener::open(const std::string& url)
{
    collect();
    FileActions files;
    // The program reads nothing of the game's, and what it prints goes to
    // stderr so that stdout stays the game's log.
    posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files.actions, STDERR_FILENO, STDOUT_FILENO);
    // The argument array wants writable char pointers, so the strings are copied instead of
    // casting const away.
    std::string program = program_, argument = url;
    char* const arguments[] = {&program[0], &argument[0], nullptr};
    pid_t pid = 0;
    // posix_spawnp looks the program up in PATH when its name has no slash. It returns the error
    // number itself, which is why strerror gets `failed` and not errno.
    const int failed = posix_spawnp(&pid, program_.c_str(), &files.actions, nullptr, arguments, environ);
    if (failed != 0) {
        log_("opener: cannot run " + program_ + " (" + std::strerror(failed) + "); nothing opened " + url);
        return false;
    }
    log_("opener: " + program_ + " opens " + url);
    running_.push_back({pid, url});
    return true;
}

void UrlOpener::collect(bool wait)
{
    for (auto at = running_.begin(); at != running_.end();) {
        int status = 0;
        pid_t ended = 0;
        do {
            // With WNOHANG, waitpid returns 0 for a child still running. Asking also releases an
            // ended child, which would otherwise remain as a zombie process; a call interrupted by
            // a signal is repeated.
            ended = waitpid(at->pid, &status, wait ? 0 : WNOHANG);
        } while (ended < 0 && errno == EINTR);
        if (ended == 0) {
            ++at;  // still running
            continue;
        }
        if (ended < 0) {
            log_("opener: lost track of " + program_ + " for " + at->url + " (" + std::strerror(errno) + ")");
        } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            log_("opener: " + program_ + " failed for " + at->url + " (exit status " +
                 std::to_string(WEXITSTATUS(status)) + ")");
        } else if (WIFSIGNALED(status)) {
            log_("opener: " + program_ + " was stopped by signal " + std::to_string(WTERMSIG(status)) + " for " +
                 at->url);
        }
        // erase returns the next element, so the loop moves on only by hand where an entry stays.
        at = running_.erase(at);
    }
}

}  // namespace tobrix
