// Records every game as it is played, in memory, as a script that tobrix-sim
// replays and verifies (`tobrix-sim --verify`, ReplayVerify.h):
//
//   # a tobrix game: ...
//   options --platform android --size 640x960     the platform and frame size
//   records {"":{...},"1min_":{...},"normal_":{...}}   the saved records at its start
//   game endless 3141592 0                        mode, seed, values drawn since seeded
//   frames 12 / step 0.0208333339 / down X Y / moves DATA / up X Y / back / ...
//
// from the game scene's creation to the frame of its game over, every frame
// with the step the game was given (runs of equal steps written once) and
// every input at its frame. The desktop player and the web page own one and
// feed it the platform's input events and the game's beginnings and endings
// (RecordGames.h).
#pragma once

#include "ScriptWriter.h"

#include "engine/InputEvent.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tobrix {

// What the recording of a game starts with.
struct GameStartInfo {
    std::string mode;           // "endless" or "short"
    std::uint32_t seed = 0;     // the random source when the game scene was made ...
    std::uint64_t skipped = 0;  // ... as its seed and the values drawn since
    std::string records;        // the saved document's text for the records
    std::string platform;       // as tobrix-sim's --platform names it
    int width = 0, height = 0;  // frame size in pixels
};

// A game's recording is dropped (with a log line) past this size; a
// ten-minute game takes a few tens of KiB.
constexpr std::size_t kMaxGameRecordingBytes = 4u << 20;
// Room a recording takes at its start (a longer game's grows as it needs).
constexpr std::size_t kGameRecordingReserve = 64u << 10;

class GameRecorder {
public:
    explicit GameRecorder(std::size_t maxBytes = kMaxGameRecordingBytes) : maxBytes_(maxBytes) {}

    // A game begins now: a new recording starts (the one in progress, a game
    // left without a game over, is dropped).
    void gameBegan(const GameStartInfo& start);
    // The game in progress ended (its game over): its recording is complete,
    // including the frame running now.
    void gameEnded();
    // A game begins that cannot be recorded: the one in progress is dropped
    // and nothing is recorded until the next gameBegan.
    void gameBeganUnrecorded();
    // Every input and frame the platform tells.
    void take(const eng::InputEvent& event);

    bool isRecording() const { return writer_ != nullptr; }
    // The recording of the last game that ended; "" before the first.
    const std::string& lastFinishedGame() const { return finished_; }
    // The game in progress so far, or the last finished one when none is in progress.
    std::string recording() const;

private:
    void append(const std::string& line);

    std::size_t maxBytes_;
    std::string text_;      // the game in progress, up to what the writer has written
    std::string finished_;  // the last finished game
    std::unique_ptr<ScriptWriter> writer_;
    bool overflowed_ = false;
};

// The script's first lines for a game: the comment, options, records and game lines.
std::string gameRecordingHeader(const GameStartInfo& start);

// Writes a recording to `path` (--record-game); false when it could not be written whole.
bool writeGameRecording(const std::string& path, const std::string& text);

}  // namespace tobrix
