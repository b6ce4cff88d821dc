/*
 * Records a session to a script file through a ScriptWriter. open writes the header and creates
 * the writer, take and command pass events to it, and its finished lines come back through write;
 * close flushes the frames still pending.
 */
#include "ScriptRecorder.h"

#include <cerrno>
#include <cstring>

namespace tobrix {

std::string recordingHeader(const RecordedOptions& options)
{
    std::string line = "options --seed " + std::to_string(options.seed) + " --platform " + options.platform +
                       " --size " + std::to_string(options.width) + "x" + std::to_string(options.height);
    // Only the default step, compared exactly, is left out.
    if (options.dt != 1.f / 60) line += " --dt " + scriptNumber(options.dt);
    return "# a tobrix session: replay it with tobrix-sim FILE\n" + line + "\n";
}

bool ScriptRecorder::open(const std::string& path, const RecordedOptions& options, std::string& error)
{
    // Finishes an earlier recording into its own file before the members are replaced.
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    // Starting from the header's step means a step line appears only once a frame differs.
    writer_ = std::make_unique<ScriptWriter>(options.dt, false, [this](const std::string& line) { write(line); });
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

void ScriptRecorder::take(const eng::InputEvent& event)
{
    if (file_) writer_->take(event);
}

void ScriptRecorder::command(const std::string& line)
{
    if (file_) writer_->command(line);
}

bool ScriptRecorder::close(std::string& error)
{
    if (!file_) return true;
    // Must precede fclose, because flushing writes to file_.
    writer_->flush();
    writer_.reset();
    // The error flag persists, so this also catches earlier failed writes.
    const bool written = !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (written && closed) return true;
    error = "could not write all of the recording " + path_;
    return false;
}

}  // namespace tobrix
