// Log lines, assertion reports and the message box, routed to the platform.
#include "engine/Log.h"

#include "engine/Platform.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {
namespace {

std::function<void(const std::string&)>& observer()
{
    static auto* instance = new std::function<void(const std::string&)>;
    return *instance;
}

}  // namespace

void log(const char* format, ...)
{
    if (!format) return;
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        logLine(std::string("log(): bad format: ") + format);
        return;
    }
    if (static_cast<std::size_t>(needed) < sizeof small) {
        va_end(again);
        logLine(std::string(small, static_cast<std::size_t>(needed)));
        return;
    }
    std::vector<char> big(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    va_end(again);
    logLine(std::string(big.data(), static_cast<std::size_t>(needed)));
}

void logLine(const std::string& line)
{
    if (observer()) observer()(line);
    // platform() falls back to stderr when none is installed.
    platform().writeLog(line);
}

void logAssert(bool condition, const char* message)
{
    if (condition) return;
    logLine(std::string("Assertion failed: ") + (message ? message : ""));
}

void messageBox(const std::string& text, const std::string& title) { platform().showMessageBox(text, title); }

void setLogObserver(std::function<void(const std::string&)> observer_) { observer() = std::move(observer_); }

}  // namespace eng
