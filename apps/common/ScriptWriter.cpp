#include "ScriptWriter.h"

#include "Script.h"

#include <cstdio>
#include <utility>

namespace tobrix {
namespace {

// A `moves` line of this many moves at most, so a recording reads in lines.
constexpr std::size_t kMovesPerLine = 1000;
// Room for such a line of moves of up to six characters each (a line of
// one-frame steps of up to 25 design pixels takes at most four a move).
constexpr std::size_t kLineReserve = 16 + kMovesPerLine * 6;

void appendNumber(std::string& out, float value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    out.append(text, static_cast<std::size_t>(length));
}

void appendPoint(std::string& out, const char* command, eng::Point at)
{
    out += command;
    out += ' ';
    appendNumber(out, at.x);
    out += ' ';
    appendNumber(out, at.y);
}

// Appends an input event's line to `out` (nothing for a Frame).
void appendRecordedLine(std::string& out, const eng::InputEvent& event)
{
    using Kind = eng::InputEvent::Kind;
    switch (event.kind) {
        case Kind::Frame:
            return;
        case Kind::Down:
            return appendPoint(out, "down", event.at);
        case Kind::Move:
            return appendPoint(out, "move", event.at);
        case Kind::Up:
            return appendPoint(out, "up", event.at);
        case Kind::Cancel:
            out += "cancel";
            return;
        case Kind::Back:
            out += "back";
            return;
        case Kind::Background:
            out += "background";
            return;
        case Kind::Foreground:
            out += "foreground";
            return;
    }
}

}  // namespace

std::string scriptNumber(float value)
{
    std::string text;
    appendNumber(text, value);
    return text;
}

std::string recordedLine(const eng::InputEvent& event)
{
    std::string line;
    appendRecordedLine(line, event);
    return line;
}

ScriptWriter::ScriptWriter(float step, bool packMoves, Sink sink)
    : step_(step), packMoves_(packMoves), sink_(std::move(sink))
{
    // A drag's moves and their line take room once, not as they grow in the frames of a drag.
    moves_.reserve(kMovesPerLine);
    line_.reserve(kLineReserve);
}

void ScriptWriter::flushMoves()
{
    if (moves_.empty()) return;
    line_ = "moves ";
    appendPackedMoves(line_, moves_);
    write(line_);
    moves_.clear();
}

void ScriptWriter::flushFrames()
{
    flushMoves();
    // `frames` takes at most kMaxScriptFrames at a time.
    const auto most = static_cast<std::int64_t>(kMaxScriptFrames);
    while (frames_ > 0) {
        const std::int64_t n = frames_ < most ? frames_ : most;
        line_ = "frames ";
        line_ += std::to_string(n);
        write(line_);
        frames_ -= n;
    }
}

void ScriptWriter::take(const eng::InputEvent& event)
{
    using Kind = eng::InputEvent::Kind;
    if (event.kind == Kind::Frame) {
        if (event.dt != step_ && event.dt > 0) {
            flushFrames();
            step_ = event.dt;
            line_ = "step ";
            appendNumber(line_, step_);
            write(line_);
        }
        ++frames_;
        return;
    }
    std::int64_t x = 0, y = 0;
    const bool onGrid = packMoves_ &&
                        (event.kind == Kind::Down || event.kind == Kind::Move || event.kind == Kind::Up) &&
                        onMoveGrid(event.at, x, y);
    if (event.kind == Kind::Move && onGrid && onGrid_ && frames_ <= static_cast<std::int64_t>(kMaxScriptFrames)) {
        moves_.push_back({frames_, x - gridX_, y - gridY_});
        frames_ = 0;
        gridX_ = x;
        gridY_ = y;
        if (moves_.size() >= kMovesPerLine) flushMoves();
        return;
    }
    flushFrames();
    line_.clear();
    appendRecordedLine(line_, event);
    write(line_);
    onGrid_ = onGrid && event.kind != Kind::Up;
    gridX_ = x;
    gridY_ = y;
}

void ScriptWriter::command(const std::string& line)
{
    flushFrames();
    write(line);
}

void ScriptWriter::flush() { flushFrames(); }

}  // namespace tobrix
