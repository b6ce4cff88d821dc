/*
 * Writes a live session as script text by counting frames instead of writing them: take only
 * raises a counter for a frame, and flushFrames turns the count into `frames N` just before the
 * next input, command or close. That order puts each line at the frame where it happened. Lines
 * reach the file one by one, and close reports whether the whole text got there.
 */
#include "ScriptRecorder.h"

#include "Script.h"

#include <cerrno>
#include <cstring>

namespace tobrix {
namespace {

std::string number(float value)
{
    char text[32];
    // %.9g drops trailing zeros, so 320 is written as "320", while 0.1f becomes "0.100000001".
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string point(const char* command, eng::Point at)
{
    return std::string(command) + " " + number(at.x) + " " + number(at.y);
}

}  // namespace

std::string recordingHeader(const RecordedOptions& options)
{
    std::string line = "options --seed " + std::to_string(options.seed) + " --platform " + options.platform +
                       " --size " + std::to_string(options.width) + "x" + std::to_string(options.height);
    // An exact comparison is enough here, because the default step is the same expression, 1.f /
    // 60; a step that differs in its last bit is written out.
    if (options.dt != 1.f / 60) line += " --dt " + number(options.dt);
    return "# a tobrix session: replay it with tobrix-sim FILE\n" + line + "\n";
}

std::string recordedLine(const eng::InputEvent& event)
{
    using Kind = eng::InputEvent::Kind;
    switch (event.kind) {
        case Kind::Frame:
            // take counts frames before it gets here, so this empty line is not written by it.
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

bool ScriptRecorder::open(const std::string& path, const RecordedOptions& options, std::string& error)
{
    // A recording still open is finished first, with its pending frames; an error in doing so is
    // dropped.
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    frames_ = 0;
    const std::string header = recordingHeader(options);
    std::fputs(header.c_str(), file_);
    std::fflush(file_);
    return true;
}

void ScriptRecorder::write(const std::string& line)
{
    if (!file_) return;
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);  // a session that ends badly still leaves what led up to it
}

void ScriptRecorder::flushFrames()
{
    // `frames` takes at most kMaxScriptFrames at a time.
    while (frames_ > 0) {
        // 25000000 pending frames become lines of 10000000, 10000000 and 5000000, and the counter
        // ends at 0, ready for the next stretch.
        const long long n =
            frames_ < static_cast<long long>(kMaxScriptFrames) ? frames_ : static_cast<long long>(kMaxScriptFrames);
        write("frames " + std::to_string(n));
        frames_ -= n;
    }
}

void ScriptRecorder::take(const eng::InputEvent& event)
{
    if (!file_) return;
    if (event.kind == eng::InputEvent::Kind::Frame) {
        ++frames_;
        return;
    }
    flushFrames();
    write(recordedLine(event));
}

void ScriptRecorder::command(const std::string& line)
{
    if (!file_) return;
    flushFrames();
    write(line);
}

bool ScriptRecorder::close(std::string& error)
{
    if (!file_) return true;
    flushFrames();
    // The error flag must be read before fclose, which ends the stream. fclose can fail too, when
    // it writes out the last buffered text, so both results count.
    const bool written = !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    // Cleared even after a failure, so a second close or the destructor finds nothing to do.
    file_ = nullptr;
    if (written && closed) return true;
    error = "could not write all of the recording " + path_;
    return false;
}

}  // namespace tobrix
