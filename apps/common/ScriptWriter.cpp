#include "ScriptWriter.h"

#include "Script.h"

#include <cstdio>
#include <utility>

namespace tobrix {
namespace {

// A `moves` line of this many moves at most, so a recording reads in lines.
constexpr std::size_t kMovesPerLine = 1000;

std::string point(const char* command, eng::Point at)
{
    return std::string(command) + " " + scriptNumber(at.x) + " " + scriptNumber(at.y);
}

}  // namespace

std::string scriptNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string recordedLine(const eng::InputEvent& event)
{
    using Kind = eng::InputEvent::Kind;
    switch (event.kind) {
        case Kind::Frame:
            return "";
        case Kind::Down:
            return point("down", event.at);
        case Kind::Move:
            return point("move", event.at);
        case Kind::Up:
            return point("up", event.at);
        case Kind::Cancel:
            return "cancel";
        case Kind::Back:
            return "back";
        case Kind::Background:
            return "background";
        case Kind::Foreground:
            return "foreground";
    }
    return "";
}

ScriptWriter::ScriptWriter(float step, bool packMoves, Sink sink)
    : step_(step), packMoves_(packMoves), sink_(std::move(sink))
{}

void ScriptWriter::flushMoves()
{
    if (moves_.empty()) return;
    write("moves " + packMoves(moves_));
    moves_.clear();
}

void ScriptWriter::flushFrames()
{
    flushMoves();
    // `frames` takes at most kMaxScriptFrames at a time.
    const auto most = static_cast<std::int64_t>(kMaxScriptFrames);
    while (frames_ > 0) {
        const std::int64_t n = frames_ < most ? frames_ : most;
        write("frames " + std::to_string(n));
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
            write("step " + scriptNumber(step_));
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
    write(recordedLine(event));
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
