// Writes a session as a script tobrix-sim replays: first an `options` line
// (seed, platform, frame size and, when it is not 1/60 s, the frame step),
// then every input the game got at its frame, with `frames N` between them.
// Points are written with nine significant digits, so each reads back as the
// very float the game got. The same session gives the same text whichever
// program recorded it, so a replay of a recording records the recording.
//
//   ScriptRecorder recorder;
//   if (!recorder.open("game.sim", {seed, "linux", 640, 960, 1.f / 60}, error)) ...
//   platform.onInput = [&](const eng::InputEvent& e) { recorder.take(e); };
//   ... play ...
//   recorder.close();
#pragma once

#include "ScriptWriter.h"

#include "engine/InputEvent.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace tobrix {

struct RecordedOptions {
    std::uint32_t seed = 1;
    std::string platform = "android";  // as tobrix-sim's --platform names it
    int width = 320, height = 480;     // frame size in pixels
    float dt = 1.f / 60;
};

// The script's first lines for these options: a comment and the options line.
std::string recordingHeader(const RecordedOptions& options);

class ScriptRecorder {
public:
    ScriptRecorder() = default;
    ~ScriptRecorder() { close(); }
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Creates (or empties) the file and writes the header; false with the reason.
    bool open(const std::string& path, const RecordedOptions& options, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    void take(const eng::InputEvent& event);
    // A command that is not input but belongs to the replay (`state`, `shot FILE`).
    void command(const std::string& line);
    // Writes the frames still counted and closes the file; false (with the
    // reason) when some of the recording could not be written.
    bool close(std::string& error);
    void close()
    {
        std::string ignored;
        close(ignored);
    }

private:
    void write(const std::string& line);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::unique_ptr<ScriptWriter> writer_;
};

}  // namespace tobrix
