#include "VerifyWorker.h"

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
    // verifyReplay refuses a recording past maxBytes as the reading above leaves it.
    const std::string line =
        tobrix::verdictJson(tobrix::verifyReplay(
            recording, tobrix::ReplayLimits{static_cast<std::uint64_t>(options.maxFrames), options.maxBytes},
            options.resources)) +
        "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace board
