// Opens links in the user's browser by running a program (xdg-open unless
// another is named) as PROGRAM URL: no shell, so the URL is only ever data.
// The game never waits for it: open() returns once the program is started,
// and collect(), called between frames, hears how the finished ones ended.
//
//   UrlOpener opener("xdg-open", log);
//   opener.open("https://example.org/?q=a%20b");   // false: not started, logged
//   opener.collect();                             // logs each one that failed
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace tobrix {

class UrlOpener {
public:
    using Log = std::function<void(const std::string& line)>;
    UrlOpener(std::string program, Log log);
    // Programs still running are left to finish on their own (a browser the
    // opener started may stay open long after the game).
    ~UrlOpener() = default;
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Starts the program for `url`; false, with a log line, when it cannot be started.
    bool open(const std::string& url);
    // Logs each started program that has ended with a failure, and forgets
    // every one that has ended. With `wait`, first waits for all of them.
    void collect(bool wait = false);
    // Programs started and not yet seen to end.
    std::size_t running() const { return running_.size(); }

private:
    struct Started {
        pid_t pid;
        std::string url;
    };
    std::string program_;
    Log log_;
    std::vector<Started> running_;
};

}  // namespace tobrix
