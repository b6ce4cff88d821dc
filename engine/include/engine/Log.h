// Engine log, assertion report and message box.
//
// Log lines are UTF-8 and go to the platform's log sink (the headless platform
// records them so tests can read them). Lines are built in a per-thread
// buffer, so logging allocates nothing once the longest line has been seen.
// An assertion report logs and does not stop the program. The message box hands its text and title to the platform.
#pragma once

#include <functional>
#include <string>

namespace eng {

// printf-style formatted line; a trailing newline is not needed.
void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// One line as it is (no formatting); a null pointer logs an empty line.
void logLine(const std::string& line);
void logLine(const char* line);

// When `condition` is false, logs "Assertion failed: <message>" and goes on.
void logAssert(bool condition, const char* message);

// Hands the text and title to the platform (on Android, the host's dialog).
void messageBox(const std::string& text, const std::string& title);

// Extra observer of every log line (tests, the headless runner). Empty to remove.
void setLogObserver(std::function<void(const std::string&)> observer);

}  // namespace eng
