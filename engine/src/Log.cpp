// Log lines, assertion reports and the message box, routed to the platform.
#include "engine/Log.h"

#include "engine/Platform.h"

#include <cstdarg>
#include <cstdio>

namespace eng {
namespace {

std::function<void(const std::string&)>& observer()
{
    static auto* instance = new std::function<void(const std::string&)>;
    return *instance;
}

// The line being handed out, kept per thread so a steady game logs without
// allocating once it has reached its longest line. A sink that logs from
// inside writeLog gets a line of its own.
class LineBuffer {
public:
    LineBuffer() : line_(inUse() ? &own_ : &shared()) { ++depth(); }
    ~LineBuffer() { --depth(); }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    std::string& line() { return *line_; }

private:
    static std::string& shared()
    {
        thread_local std::string buffer;
        return buffer;
    }
    static int& depth()
    {
        thread_local int value = 0;
        return value;
    }
    static bool inUse() { return depth() > 0; }
    std::string own_;
    std::string* line_;
};

void emit(const std::string& line)
{
    if (observer()) observer()(line);
    // platform() falls back to stderr when none is installed.
    platform().writeLog(line);
}

}  // namespace

void log(const char* format, ...)
{
    if (!format) return;
    LineBuffer buffer;
    std::string& line = buffer.line();
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        line.assign("log(): bad format: ").append(format);
    } else if (static_cast<std::size_t>(needed) < sizeof small) {
        va_end(again);
        line.assign(small, static_cast<std::size_t>(needed));
    } else {
        line.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        va_end(again);
        line.resize(static_cast<std::size_t>(needed));
    }
    emit(line);
}

void logLine(const char* line)
{
    LineBuffer buffer;
    buffer.line().assign(line ? line : "");
    emit(buffer.line());
}

void logLine(const std::string& line) { emit(line); }

void logAssert(bool condition, const char* message)
{
    if (condition) return;
    logLine(std::string("Assertion failed: ") + (message ? message : ""));
}

void messageBox(const std::string& text, const std::string& title) { platform().showMessageBox(text, title); }

void setLogObserver(std::function<void(const std::string&)> observer_) { observer() = std::move(observer_); }

}  // namespace eng
