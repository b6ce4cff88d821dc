// tobrix, the desktop player: the game in an SDL2 window.
#include "BoardClient.h"
#include "GameRecorder.h"
#include "HostNotices.h"
#include "PlayerOptions.h"
#include "RecordGames.h"
#include "ResourceFolder.h"
#include "Scenes/ZVNGameScene.h"
#include "ScriptRecorder.h"
#include "ScriptRunner.h"
#include "UrlOpener.h"
#include "Utils/WorldHash.h"

#include "platform/desktop/DesktopPlatform.h"

#include "App/ZVNApplication.h"
#include "Config/GameConfig.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/View.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

namespace {

bool readScript(const std::string& path, std::vector<tobrix::ScriptCommand>& commands)
{
    // Binary mode hands the bytes to the parser unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tobrix: cannot read the script %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    // The parser collects an error for each bad line, so all of them are printed with the script's
    // path before the program gives up.
    if (tobrix::parseScript(text.str(), tobrix::Program::Player, commands, errors)) return true;
    for (const std::string& error : errors) std::fprintf(stderr, "tobrix: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

// Every input the game gets from now on goes into the session's recording,
// after the options that make the same game headless: the seed, the platform
// and the window's frame size.
bool startRecording(const tobrix::PlayerOptions& options, tobrix::ScriptRecorder& recorder)
{
    // Needs the platform's window to be open and the application to have run, since the frame size
    // and the animation interval are recorded as they stand at this moment.
    const eng::Size frame = eng::View::shared().getFrameSize();
    const tobrix::RecordedOptions recorded{options.seed, "linux", static_cast<int>(frame.width),
                                           static_cast<int>(frame.height),
                                           static_cast<float>(eng::Director::instance().getAnimationInterval())};
    std::string error;
    if (!recorder.open(options.record, recorded, error)) {
        std::fprintf(stderr, "tobrix: --record: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Exit codes: 2 for a bad command line, an unusable script or a recording that cannot be started,
// 1 for other failures, and otherwise the result of the script or the window's loop. Everything
// after the window opens goes through the shutdown at the end instead of returning, because the
// order there matters.
int main(int argc, char** argv)
{
    tobrix::PlayerOptions options;
    std::string error;
    if (!tobrix::parsePlayerOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tobrix: %s\n%s", error.c_str(), tobrix::usage(tobrix::Program::Player).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(tobrix::usage(tobrix::Program::Player).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tobrix %s\n", GameConfig::kVersionText);
        return 0;
    }
    std::string resources =
        tobrix::findResourceFolder(options.resources, tobrix::defaultResourceFolders(TOBRIX_SOURCE_RESOURCES), error);
    // An empty folder name means that none was found; `error` then holds the reason.
    if (resources.empty()) {
        std::fprintf(stderr, "tobrix: %s\n", error.c_str());
        return 1;
    }
    // The script is read before the window opens, so a mistake in it ends the program without a
    // window ever showing.
    std::vector<tobrix::ScriptCommand> script;
    if (!options.script.empty() && !readScript(options.script, script)) return 2;
    const bool recording = !options.record.empty();
    if (recording && !options.seeded) {
        // A recording names its seed, so the random source needs one we know.
        options.seed = std::random_device{}();
        // From here on the drawn seed is treated like one given with --seed, so the platform and
        // the recording's options get the same number.
        options.seeded = true;
    }

    eng::DesktopOptions desktop;
    desktop.windowWidth = options.width;
    desktop.windowHeight = options.height;
    desktop.fullscreen = options.fullscreen;
    // A script always runs with a fixed step. A recording without a script gets `steadyStep`
    // instead; with both, both are set.
    desktop.fixedStep = !options.script.empty();
    desktop.steadyStep = recording;
    desktop.seeded = options.seeded;
    desktop.seed = options.seed;
    if (!options.dataDir.empty()) desktop.settingsFile = options.dataDir + "/settings.json";

    auto platform = std::make_unique<eng::DesktopPlatform>(desktop);
    if (!platform->isOpen()) {
        std::fprintf(stderr,
                     "tobrix: %s.\n"
                     "With no display (a server, CI, a terminal without X or Wayland), play headless with\n"
                     "tobrix-sim instead (see README): it runs the same game from a script and writes screenshots.\n",
                     platform->error().c_str());
        return 1;
    }
    eng::FileUtils::instance().setResourceRoot(resources);
    // The log callbacks of the opener and the board keep this reference, so neither may log once
    // the platform is destroyed.
    eng::DesktopPlatform& window = *platform;
    tobrix::UrlOpener opener(options.opener, [&window](const std::string& line) { window.writeLog(line); });
    std::unique_ptr<tobrix::BoardClient> board;
    // Called only for its effect of keeping the new name; the identity it returns is not needed
    // without a board.
    if (!options.name.empty() && options.board.empty()) tobrix::loadBoardIdentity(options.name);  // kept for later
    if (!options.board.empty()) {
        const tobrix::BoardIdentity identity = tobrix::loadBoardIdentity(options.name);
        window.writeLog("board: " + options.board + ", playing as \"" + identity.name + "\"");
        // The second callback passes a seed from the board on to the game that starts next.
        board = std::make_unique<tobrix::BoardClient>(
            options.board, identity.player, identity.name,
            [&window](const std::string& line) { window.writeLog(line); },
            [](std::uint32_t seed) { GameHooks::setNextGameSeed(seed); });
    }
    // Runs between frames and must not block. `board` is captured by reference and may be empty,
    // hence the test.
    platform->setBeforeEachFrame([&opener, &board] {
        opener.collect();
        if (board) board->poll();
    });
    tobrix::showHostRequestsAsNotices(*platform, options.notices, opener, board ? board->rankingPage() : "");

    // Every game is recorded as it is played (the last finished one is there
    // for a board to check), and with --record the whole session too.
    tobrix::GameRecorder games;
    // The two lambdas use `board` without testing it, so games must no longer report to them once
    // it is reset; the listeners are cleared further down for that reason. `games` is captured by
    // reference too and has to outlive them.
    if (board) {
        tobrix::recordEveryGame(
            games, [&board](const GameHooks::Beginning& began) { board->gameBegan(began.seed, began.skipped); },
            [&board, &games](const GameHooks::Ending& ended) {
                const std::int64_t score = static_cast<std::int64_t>(ended.score);
                // Any score above 0 raises the total, so the board hears of every game that scored.
                board->gameEnded(tobrix::recordedModeName(ended.mode), score, score > 0, games.lastFinishedGame());
            });
        // Asked for before the application runs, ahead of the first game.
        board->requestTicket();
    } else {
        tobrix::recordEveryGame(games);
    }
    tobrix::ScriptRecorder recorder;
    // The platform has one input listener, so this one feeds both recorders. It is in place before
    // the application runs, so the game recorder also hears the earliest input.
    platform->setInputListener([&games, &recorder](const eng::InputEvent& event) {
        games.take(event);
        recorder.take(event);
    });

    // Created after the platform and the listeners, since run() starts the game and may use them.
    auto app = std::make_unique<ZVNApplication>();
    int status = 0;
    // The steps depend on each other: the game must start before drawing can, and the recording
    // opens last, just before the first scripted or live frame. A failure at one step skips the
    // rest but still reaches the shutdown below.
    if (app->run() != 0) {
        std::fprintf(stderr, "tobrix: the game did not start (see the log above)\n");
        status = 1;
    } else if (!platform->startDrawing()) {
        std::fprintf(stderr, "tobrix: %s.\n", platform->error().c_str());
        status = 1;
    } else if (recording && !startRecording(options, recorder)) {
        status = 2;
    } else if (!options.script.empty()) {
        // The hash is computed afresh from the world being played each time the script asks for
        // it.
        tobrix::ScriptRunner runner(*platform, [] { return worldHashLine(currentPlayWorld()); });
        runner.setCommandListener([&recorder](const std::string& line) { recorder.command(line); });
        status = runner.run(script);
    } else {
        status = platform->runLoop();
    }
    // No input or game event may reach the recorders from here on, so that what is written below
    // is final.
    platform->setInputListener(nullptr);
    GameHooks::setListeners(nullptr, nullptr);
    // Written on every path that gets here, also after a failed start. A write failure replaces
    // the earlier status with 1.
    if (!options.recordGame.empty() && !tobrix::writeGameRecording(options.recordGame, games.recording())) {
        std::fprintf(stderr, "tobrix: --record-game: cannot write %s\n", options.recordGame.c_str());
        status = 1;
    }
    // Called whether or not a recording was opened. A failure to finish the file counts as a
    // failed run, even if the game itself ended well.
    if (!recorder.close(error)) {
        std::fprintf(stderr, "tobrix: --record: %s\n", error.c_str());
        status = 1;
    }
    // The scenes go while the application still exists, as on the other platforms.
    tobrix::stopShowingHostRequests();
    platform->setBeforeEachFrame(nullptr);
    // Must come before platform.reset(), because the board can still log to the window while it
    // waits.
    board.reset();     // games still being sent are waited for
    opener.collect();  // one still running (a browser it started) is left to finish on its own
    platform.reset();
    app.reset();
    return status;
}
