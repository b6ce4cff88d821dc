/*
 * Plays the commands of a script one after another against the platform. Input commands queue an
 * event and pump it straight away, while time passes only through runFrames, which pumps events
 * and runs one fixed step per frame. A command that fails makes the result 1 but does not stop the
 * script; once the platform is quitting, the remaining commands are skipped.
 */
#include "ScriptRunner.h"

#include "platform/desktop/DesktopPlatform.h"

#include "engine/Director.h"
#include "engine/FramePlan.h"
#include "engine/Log.h"

namespace tobrix {

using Kind = ScriptCommand::Kind;
using eng::TouchPhase;

float ScriptRunner::frameStep() const
{
    // An interval of 0 or less falls back to 1/60 s, so a step is always positive. The value is
    // read again for each frame, so a change the game makes applies from the next one.
    double interval = eng::Director::instance().getAnimationInterval();
    return static_cast<float>(interval > 0 ? interval : 1.0 / 60);
}

int ScriptRunner::framesFor(double seconds) const { return eng::framesCovering(seconds, frameStep()); }

void ScriptRunner::runFrames(int count)
{
    // Tests for quitting before every frame, so a long wait ends early when the game or the window
    // asks to quit.
    for (int i = 0; i < count && !platform_.isQuitting(); ++i) {
        platform_.pumpEvents();
        platform_.runFrame(frameStep());
    }
}

int ScriptRunner::run(const std::vector<ScriptCommand>& commands)
{
    int result = 0;
    bool answerQuit = false;
    // The question holds a reference to the local `answerQuit`, so a later answer command changes
    // what it returns. It must be taken away before run() ends, so leave the loop with break, not
    // return.
    platform_.setQuitQuestion([&answerQuit](const std::string&) { return answerQuit; });
    auto touchNow = [this](TouchPhase phase, eng::Point at, bool exact = true) {
        platform_.queueTouch(phase, at, exact);
        platform_.pumpEvents();  // touches reach the game between frames, at once
    };
    for (const ScriptCommand& command : commands) {
        if (platform_.isQuitting()) break;
        std::string error;
        // A refused duration is logged and the command skipped before any of its input is sent.
        if (!checkScriptDuration(command, frameStep(), error)) {
            eng::log("script: line %d: %s", command.line, error.c_str());
            result = 1;
            continue;
        }
        switch (command.kind) {
            case Kind::Wait:
                runFrames(framesFor(command.seconds));
                break;
            case Kind::Frames:
                runFrames(command.frames);
                break;
            case Kind::Down:
                touchNow(TouchPhase::Down, command.from);
                break;
            case Kind::Move:
                touchNow(TouchPhase::Move, command.from);
                break;
            case Kind::Up:
                touchNow(TouchPhase::Up, command.from);
                break;
            case Kind::Cancel:
                platform_.cancelTouch();
                break;
            case Kind::Tap:
                touchNow(TouchPhase::Down, command.from);
                // One frame between down and up, so the game sees the touch held for a frame.
                runFrames(1);
                touchNow(TouchPhase::Up, command.from);
                break;
            case Kind::Click:
                touchNow(TouchPhase::Down, command.from, false);
                runFrames(1);
                touchNow(TouchPhase::Up, command.from, false);
                break;
            case Kind::Drag: {
                // Each move follows a frame. With a moveCount of 3 the order is down, frame, move
                // 1, frame, move 2, frame, move 3, up. The up is sent even when quitting cut the
                // moves short.
                const eng::DragPath path(command.from, command.to, command.seconds, frameStep());
                touchNow(TouchPhase::Down, command.from);
                for (int k = 1; k <= path.moveCount() && !platform_.isQuitting(); ++k) {
                    runFrames(1);
                    touchNow(TouchPhase::Move, path.pointAt(k));
                }
                touchNow(TouchPhase::Up, command.to);
                break;
            }
            case Kind::Back:
                platform_.queueBackKey();
                platform_.pumpEvents();
                break;
            case Kind::Background:
                platform_.queueBackground();
                platform_.pumpEvents();
                break;
            case Kind::Foreground:
                platform_.queueForeground();
                platform_.pumpEvents();
                break;
            case Kind::Shot:
                if (platform_.saveScreenshot(command.file)) {
                    eng::log("script: shot %s", command.file.c_str());
                } else {
                    eng::log("script: line %d: could not write the shot %s", command.line, command.file.c_str());
                    result = 1;
                }
                break;
            case Kind::Hash:
                eng::log("%s", hashLine_ ? hashLine_().c_str() : "hash: no game");
                if (onCommand_) onCommand_("hash");
                break;
            case Kind::Quit:
                platform_.requestQuit();
                break;
            case Kind::Answer:
                answerQuit = command.quit;
                break;
            case Kind::Nothing:
            // Listed one by one, without a default, so that the compiler can warn when a new Kind
            // is not handled.
            case Kind::State:  // not in the player's dialect
            case Kind::Options:
            case Kind::Step:
            case Kind::Records:
            case Kind::Game:
            case Kind::Moves:
                break;
        }
    }
    platform_.setQuitQuestion(nullptr);  // the answers go with the script
    return result;
}

}  // namespace tobrix
