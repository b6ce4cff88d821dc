#include "VerifyWorker.h"

#include "ReplayWorker.h"

#include <cstdio>
#include <iostream>
#include <iterator>

#if __has_include("ReplayVerify.h")
#include "ReplayVerify.h"
#define TOBRIX_BOARD_HAS_VERIFIER 1
#endif

namespace board {

int runVerifyWorker(const VerifyWorkerOptions& options)
{
    // One byte past the limit tells a recording that is too long.
    std::string recording;
    char buffer[65536];
    while (recording.size() <= options.maxBytes) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        if (got == 0) break;
        recording.append(buffer, got);
    }
    Verdict verdict;
    verdict.ran = true;
    if (recording.size() > options.maxBytes) {
        verdict.error = "replay too long: more than " + std::to_string(options.maxBytes) + " bytes";
    } else {
#ifdef TOBRIX_BOARD_HAS_VERIFIER
        const tobrix::ReplayVerdict found = tobrix::verifyReplay(
            recording, tobrix::ReplayLimits{static_cast<std::uint64_t>(options.maxFrames), options.maxBytes});
        verdict.ok = found.ok;
        verdict.error = found.error;
        verdict.mode = found.mode;
        verdict.score = found.score;
        verdict.gameOver = found.gameOver;
        verdict.frames = found.frames;
        verdict.seed = found.seed;
#else
        verdict.error = "this build has no verifier";
#endif
    }
    const std::string line = verdictJson(verdict);
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace board
