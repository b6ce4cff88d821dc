#include "SimRunner.h"

#include "Scenes/ZVNGameScene.h"
#include "SimScreenshot.h"
#include "SimState.h"
#include "Utils/WorldHash.h"
#include "platform/headless/HeadlessPlatform.h"

SimRunner::SimRunner(eng::HeadlessPlatform& platform, std::FILE* out, std::FILE* err)
    : platform_(platform), out_(out), err_(err)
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
    const auto& boxes = platform_.messageBoxes();
    for (; messageBoxesPrinted_ < boxes.size(); ++messageBoxesPrinted_) {
        const auto& [text, title] = boxes[messageBoxesPrinted_];
        write("host: messageBox " + title + " " + text);
    }
}

void SimRunner::reportError(int lineNumber, const std::string& message)
{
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
    if (command.kind != tobrix::ScriptCommand::Kind::Nothing) commandRun_ = true;
    run(lineNumber, command);
    printMessageBoxes();
    return true;
}

void SimRunner::run(int lineNumber, const tobrix::ScriptCommand& c)
{
    using K = tobrix::ScriptCommand::Kind;
    switch (c.kind) {
        case K::Nothing:
        case K::Quit:
        case K::Click:  // not in tobrix-sim's dialect
        case K::Answer:
        case K::Options:
            break;
        case K::Wait:
            platform_.advance(c.seconds);
            break;
        case K::Frames:
            platform_.step(c.frames);
            break;
        case K::Down:
            platform_.touchDown(c.from);
            break;
        case K::Move:
            platform_.touchMove(c.from);
            break;
        case K::Up:
            platform_.touchUp(c.from);
            break;
        case K::Cancel:
            platform_.touchCancel();
            break;
        case K::Tap:
            platform_.tap(c.from);
            break;
        case K::Drag:
            platform_.drag(c.from, c.to, c.seconds);
            break;
        case K::Back:
            platform_.backKey();
            break;
        case K::Background:
            platform_.enterBackground();
            break;
        case K::Foreground:
            platform_.enterForeground();
            break;
        case K::Hash:
            print(worldHashLine(currentPlayWorld()));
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
    }
}
