// Turns the stream of input events a platform tells (InputEvent.h) into script
// lines that replay it: frames counted and written as `frames N` before the
// next line, a `step` line when the frame step changes, each input as its
// command, and with packed moves on, runs of moves on the eighth-pixel grid
// as `moves` lines (PackedMoves.h). Points are written with nine significant
// digits, so each reads back as the very float the game got.
#pragma once

#include "PackedMoves.h"

#include "engine/InputEvent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tobrix {

// The script text of a number as the recordings write it: nine significant digits.
std::string scriptNumber(float value);
// One script line for an input event (Frame has none: frames are counted).
std::string recordedLine(const eng::InputEvent& event);

class ScriptWriter {
public:
    using Sink = std::function<void(const std::string& line)>;
    // `step`: the step the replay starts with (its options' --dt).
    ScriptWriter(float step, bool packMoves, Sink sink);

    void take(const eng::InputEvent& event);
    // A line that is not input but belongs to the replay (`state`, `shot FILE`, `hash`).
    void command(const std::string& line);
    // Writes what is still counted (frames, moves).
    void flush();
    void setSink(Sink sink) { sink_ = std::move(sink); }

private:
    void flushMoves();
    void flushFrames();
    void write(const std::string& line) { sink_(line); }

    float step_;
    bool packMoves_;
    Sink sink_;
    std::int64_t frames_ = 0;  // counted since the last line or move
    // Where the touch is, on the grid, when a run of moves can go on from it.
    bool onGrid_ = false;
    std::int64_t gridX_ = 0, gridY_ = 0;
    std::vector<PackedMove> moves_;
    std::string line_;  // the line being written, its buffer kept from line to line
};

}  // namespace tobrix
