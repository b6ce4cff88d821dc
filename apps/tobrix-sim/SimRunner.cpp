#include "SimRunner.h"

#include "Scenes/ZVNGameScene.h"
#include "SimScreenshot.h"
#include "SimState.h"
#include "Utils/WorldHash.h"
#include "platform/headless/HeadlessPlatform.h"

SimRunner::SimRunner(eng::HeadlessPlatform& platform, std::FILE* out, std::FILE* err)
    : platform_(platform), driver_(platform), out_(out), err_(err)
{}

void SimRunner::print(const std::string& line, const char* prefix)
{
    printMessageBoxes();
    write(line, prefix);
}

// The prefix is written on its own so that printing builds no string.
void SimRunner::write(const std::string& line, const char* prefix)
{
    std::fputs(prefix, out_);
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
}

// The platform records message boxes without telling anyone; each is printed
// before the next output line and at the end of the command that raised it,
// so it keeps its place among the other lines.
void SimRunner::printMessageBoxes()
{
    // The counter carries over between calls and is never set back, so this relies on the platform
    // appending to its list and not clearing it. With 3 boxes and a counter of 2, only the box at
    // index 2 is printed.
    const auto& boxes = platform_.messageBoxes();
    for (; messageBoxesPrinted_ < boxes.size(); ++messageBoxesPrinted_) {
        const auto& [text, title] = boxes[messageBoxesPrinted_];
        write("host: messageBox " + title + " " + text);
    }
}

void SimRunner::reportError(int lineNumber, const std::string& message)
{
    // main turns a count above zero into exit status 1.
    ++errors_;
    printMessageBoxes();
    std::fflush(out_);  // keep the error in order with what was printed before it
    std::fprintf(err_, "tobrix-sim: line %d: %s\n", lineNumber, message.c_str());
    std::fflush(err_);
}

bool SimRunner::runLine(int lineNumber, const std::string& line)
{
    tobrix::ScriptCommand command;
    std::string error;
    // The duration check runs only on a line that parsed, so error holds the reason from whichever
    // step failed.
    if (!tobrix::parseScriptLine(line, tobrix::Program::Sim, command, error) ||
        !tobrix::checkScriptDuration(command, platform_.dt(), error)) {
        reportError(lineNumber, error);
        return true;
    }
    if (command.kind == tobrix::ScriptCommand::Kind::Quit) return false;
    // The options of the first command were read before the launch (main.cpp).
    if (command.kind == tobrix::ScriptCommand::Kind::Options && commandRun_) {
        reportError(lineNumber, "options: only the first command of a script may set options");
        return true;
    }
    // Lines parsed as Nothing, such as comments, do not count, so options may follow them. An
    // accepted options line does count, which makes a second one an error.
    if (command.kind != tobrix::ScriptCommand::Kind::Nothing) commandRun_ = true;
    run(lineNumber, command);
    // Catches boxes raised by a command that printed nothing afterwards.
    printMessageBoxes();
    return true;
}

void SimRunner::run(int lineNumber, const tobrix::ScriptCommand& c)
{
    using K = tobrix::ScriptCommand::Kind;
    if (tobrix::HeadlessDriver::drives(c.kind)) {
        std::string error;
        if (!driver_.run(c, error)) reportError(lineNumber, error);
        // A game entered directly is part of the run a recording replays.
        if (recorder_ && c.kind == K::Records) recorder_->command("records " + c.text);
        if (recorder_ && c.kind == K::Game)
            recorder_->command("game " + c.text + " " + std::to_string(c.seed) + " " + std::to_string(c.skip));
        return;
    }
    switch (c.kind) {
        case K::Hash:
            print(worldHashLine(currentPlayWorld()));
            if (recorder_) recorder_->command("hash");
            break;
        case K::State:
            print("state: " + describeState());
            if (recorder_) recorder_->command("state");
            break;
        case K::Shot: {
            auto& handler = simScreenshotHandler();
            if (!handler) {
                reportError(lineNumber, "shot " + c.file + ": no renderer in this build; no screenshot written");
            } else if (!handler(c.file)) {
                reportError(lineNumber, "shot " + c.file + ": the screenshot could not be written");
            }
            if (recorder_) recorder_->command("shot " + c.file);
            break;
        }
        default:  // quit and options are read before; click and answer are not in tobrix-sim's dialect
            break;
    }
}
