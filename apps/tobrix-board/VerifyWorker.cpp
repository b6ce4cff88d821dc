#include "VerifyWorker.h"

#include "ReplayWorker.h"

#include "ReplayVerify.h"

#include <cstdio>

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
        verdict.error = "the recording is larger than " + std::to_string(options.maxBytes) + " bytes";
    } else {
        const tobrix::ReplayVerdict found = tobrix::verifyReplay(
            recording, tobrix::ReplayLimits{static_cast<std::uint64_t>(options.maxFrames), options.maxBytes},
            options.resources);
        verdict.ok = found.ok;
        verdict.error = found.error;
        verdict.mode = found.mode;
        verdict.score = found.score;
        verdict.gameOver = found.gameOver;
        verdict.frames = static_cast<std::int64_t>(found.frames);
        verdict.seed = found.seed;
        verdict.skipped = found.skipped;
    }
    const std::string line = verdictJson(verdict);
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace board
