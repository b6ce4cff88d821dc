// The verifier: replays a recorded game (GameRecorder.h) headless with the
// game's own code and says how it ended, so a score is never taken on trust.
//
//   tobrix::ReplayVerdict v = tobrix::verifyReplay(text, {36000, 256 << 10});
//   if (v.ok && v.seed == ticketSeed && v.skipped == 0 && v.score == claimed) ... accept
//
// A recording is refused (ok false, `error` saying why) when it is larger than
// maxBytes, a line is damaged, it is not a recorded game (it must set its
// platform and frame size, may set the records, must begin one game with
// `game`, and holds nothing but frames, steps and input after it: no `shot`,
// `state`, `quit` or other options), it would run more than maxFrames frames,
// it goes on after the game's game over, or the game is not over at its end.
// mode, score, gameOver, frames, seed and skipped tell what was found even
// then, as far as the replay got.
//
// It installs a headless platform and the application for the replay and
// resets the game afterwards (resetGame), so it may be called again in the
// same process; nothing else may be installed meanwhile. It writes no file:
// the replay's settings are not stored. The board runs each call in a worker
// process with limits on CPU time and memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tobrix {

struct ReplayLimits {
    std::uint64_t maxFrames;  // frames the replay may run
    std::size_t maxBytes;     // size of the recording
};

struct ReplayVerdict {
    bool ok = false;            // a whole game, replayed, over
    std::string error;          // why not, when not ok
    std::string mode;           // "endless" or "short" ("" before the game line)
    std::int64_t score = 0;     // the score on the game's screen at its game over (or at the end)
    bool gameOver = false;      // the game reached its game over
    std::uint64_t frames = 0;   // frames replayed
    std::uint64_t seed = 0;     // the seed the game's random source started from
    std::uint64_t skipped = 0;  // values drawn from it before the game (0 for a game seeded at its start)
};

// `resources`: the game data folder; "" for the source tree's resources/.
ReplayVerdict verifyReplay(std::string_view recording, const ReplayLimits& limits, const std::string& resources = "");

// The verdict as one JSON line:
// {"ok":..,"error":..,"mode":..,"score":..,"gameOver":..,"frames":..,"seed":..,"skipped":..}
std::string verdictJson(const ReplayVerdict& verdict);
// Reads such a line; false when it is no verdict (no boolean "ok"). Members
// that are missing or of another type keep their defaults.
bool parseVerdictJson(const std::string& line, ReplayVerdict& verdict);

}  // namespace tobrix
