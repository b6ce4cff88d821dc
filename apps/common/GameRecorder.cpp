#include "GameRecorder.h"

#include "engine/Log.h"

#include <algorithm>
#include <fstream>

namespace tobrix {

std::string gameRecordingHeader(const GameStartInfo& start)
{
    return "# a tobrix game: check it with tobrix-sim --verify FILE, replay it with tobrix-sim FILE\n"
           "options --platform " +
           start.platform + " --size " + std::to_string(start.width) + "x" + std::to_string(start.height) +
           "\nrecords " + start.records + "\ngame " + start.mode + " " + std::to_string(start.seed) + " " +
           std::to_string(start.skipped) + "\n";
}

bool writeGameRecording(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

void GameRecorder::gameBegan(const GameStartInfo& start)
{
    text_ = gameRecordingHeader(start);
    // Room made now for a game of some minutes, so that its frames append without allocating.
    text_.reserve(std::min(maxBytes_, kGameRecordingReserve));
    overflowed_ = false;
    // The replay starts at tobrix-sim's step, 1/60 s; any other is written as `step`.
    writer_ = std::make_unique<ScriptWriter>(1.f / 60, true, [this](const std::string& line) { append(line); });
}

void GameRecorder::gameBeganUnrecorded()
{
    writer_.reset();
    text_.clear();
}

void GameRecorder::append(const std::string& line)
{
    if (overflowed_) return;
    if (text_.size() + line.size() + 1 > maxBytes_) {
        overflowed_ = true;
        eng::log("GameRecorder: the game's recording passed %zu bytes; this game is not recorded", maxBytes_);
        return;
    }
    text_ += line;
    text_ += '\n';
}

void GameRecorder::take(const eng::InputEvent& event)
{
    if (writer_) writer_->take(event);
}

void GameRecorder::gameEnded()
{
    if (!writer_) return;
    writer_->flush();
    writer_.reset();
    if (!overflowed_) finished_ = std::move(text_);
    text_.clear();
}

std::string GameRecorder::recording() const
{
    if (!writer_) return finished_;
    if (overflowed_) return {};
    std::string text = text_;
    // What the writer still counts, written into a copy without touching the recording.
    ScriptWriter copy = *writer_;
    copy.setSink([&text](const std::string& line) {
        text += line;
        text += '\n';
    });
    copy.flush();
    return text;
}

}  // namespace tobrix
