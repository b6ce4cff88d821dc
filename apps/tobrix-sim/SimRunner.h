// Runs script lines against the headless game and prints what happens.
#pragma once

#include <cstdio>
#include <string>

#include "HeadlessDriver.h"
#include "Script.h"
#include "ScriptRecorder.h"

namespace eng {
class HeadlessPlatform;
}

class SimRunner {
public:
    SimRunner(eng::HeadlessPlatform& platform, std::FILE* out, std::FILE* err);

    // Runs one line; false once `quit` was read. A bad line is reported with
    // its number and skipped.
    bool runLine(int lineNumber, const std::string& line);
    int errorCount() const { return errors_; }
    // Also writes the `state` and `shot` commands run into a recording (the
    // platform hands it the input and frames).
    void setRecorder(tobrix::ScriptRecorder* recorder) { recorder_ = recorder; }

    // Prints one output line (log lines as they are, other kinds with their
    // prefix, e.g. "sound: "), after any message box raised since the last line.
    void print(const std::string& line, const char* prefix = "");
    void reportError(int lineNumber, const std::string& message);

private:
    void run(int lineNumber, const tobrix::ScriptCommand& command);
    void write(const std::string& line, const char* prefix = "");
    void printMessageBoxes();

    eng::HeadlessPlatform& platform_;
    tobrix::HeadlessDriver driver_;
    std::FILE* out_;
    std::FILE* err_;
    int errors_ = 0;
    std::size_t messageBoxesPrinted_ = 0;
    bool commandRun_ = false;  // `options` is only read before the first command
    tobrix::ScriptRecorder* recorder_ = nullptr;
};
