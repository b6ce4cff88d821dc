// Verifies replays in worker processes, one per replay, so that no replay can
// crash, hang or slow the server: each worker runs under limits on CPU time,
// memory and open files (setrlimit, set before the worker starts), is killed
// when it overruns its wall-clock time, and at most `slots` run at once.
//
// The worker is this program again in its worker mode (`--verify-worker`): it
// reads the recording on its standard input and prints its verdict as one
// JSON line (tobrix::verdictJson).
#pragma once

#include "ReplayVerify.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace board {

struct WorkerLimits {
    int cpuSeconds = 10;
    std::size_t memoryBytes = std::size_t{768} << 20;
    int wallSeconds = 30;  // a worker that waits on nothing still ends
};

// What a worker found; `ran` false when it gave no verdict (crashed, killed,
// overran), and then `error` says why.
struct Verdict : tobrix::ReplayVerdict {
    bool ran = false;
};

class ReplayWorker {
public:
    // `command`: the worker program and its arguments.
    ReplayWorker(std::vector<std::string> command, WorkerLimits limits, int slots);

    Verdict verify(const std::string& recording);

private:
    Verdict runWorker(const std::string& recording);

    std::vector<std::string> command_;
    WorkerLimits limits_;
    int free_;
    std::mutex mutex_;
    std::condition_variable released_;
};

// The verdict's JSON line, as the worker prints it and verify() reads it.
using tobrix::verdictJson;
// Reads a worker's line; false when it is no verdict.
bool parseVerdict(const std::string& line, Verdict& verdict);

}  // namespace board
