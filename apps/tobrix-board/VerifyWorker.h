// The worker mode of tobrix-board (`--verify-worker`): reads one recording on
// standard input, replays it headless with the game's own code and prints the
// verdict as one JSON line (verdictJson). Run only by ReplayWorker, under its limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace board {

struct VerifyWorkerOptions {
    std::int64_t maxFrames = 216000;  // 30 minutes at 120 frames a second
    std::size_t maxBytes = 256 * 1024;
    std::string resources;  // "" for the game's default
};

int runVerifyWorker(const VerifyWorkerOptions& options);

}  // namespace board
