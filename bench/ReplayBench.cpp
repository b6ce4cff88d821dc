// replay_bench: the C++ frame of a replayed game, timed inside the program,
// built natively and to WebAssembly (run under node) from the same code, so
// the two builds' frames compare on the same game.
//
// The script (a tobrix-sim recording, e.g. bench/busiest.sim) is read and
// parsed whole before the game launches; the game is then played on the
// headless platform with tobrix-sim's driver, its log, sounds and host
// requests recorded (counted, not printed). Only the last BUSY frames are
// timed, in blocks of 60 (one clock reading a block: in WebAssembly each is a
// call out to JavaScript), so neither start-up, the script's text nor output
// is in the figure. Prints the median block's and the mean microseconds of a
// busy frame and the world's hash at the end (the same in both builds when
// they played the same game), then every block's microseconds per frame: each
// run plays the same frames, so a bench can take each block at its fastest of
// several runs, which a busy machine's preemptions do not reach.
//
//   replay_bench SCRIPT [BUSY [RESOURCES]]     (BUSY: 3600 frames by default)
//   tools/web/bench-frame.mjs runs both builds.
#include "App/ZVNApplication.h"
#include "HeadlessDriver.h"
#include "Platform/DesktopUtils.h"
#include "ResourceFolder.h"
#include "Scenes/ZVNGameScene.h"
#include "Script.h"
#include "SimOptions.h"
#include "Utils/WorldHash.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct Replay {
    SimOptions options;
    std::vector<tobrix::ScriptCommand> commands;
    long frames = 0;  // in `frames N` commands, the only ones timed
};

bool readReplay(const char* path, Replay& replay)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "replay_bench: cannot read %s\n", path);
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        tobrix::ScriptCommand command;
        std::string error;
        if (!tobrix::parseScriptLine(line, tobrix::Program::Sim, command, error)) {
            std::fprintf(stderr, "replay_bench: %s line %d: %s\n", path, number, error.c_str());
            return false;
        }
        using Kind = tobrix::ScriptCommand::Kind;
        if (command.kind == Kind::Nothing || command.kind == Kind::State || command.kind == Kind::Hash) continue;
        if (command.kind == Kind::Options) {
            std::vector<const char*> words = {"replay_bench"};
            for (const std::string& word : command.options) words.push_back(word.c_str());
            if (!parseSimOptions(static_cast<int>(words.size()), words.data(), replay.options, error)) {
                std::fprintf(stderr, "replay_bench: %s line %d: options: %s\n", path, number, error.c_str());
                return false;
            }
            continue;
        }
        if (command.kind == Kind::Frames) replay.frames += command.frames;
        replay.commands.push_back(std::move(command));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: replay_bench SCRIPT [BUSY [RESOURCES]]\n");
        return 2;
    }
    Replay replay;
    if (!readReplay(argv[1], replay)) return 2;
    const long busy = argc > 2 ? std::atol(argv[2]) : 3600;
    if (busy < 60 || busy % 60 != 0 || busy > replay.frames) {
        std::fprintf(stderr, "replay_bench: %ld busy frames of %ld in the script (a multiple of 60)\n", busy,
                     replay.frames);
        return 2;
    }

    eng::TempFolder data("replay-bench");
    if (!data.made()) {
        std::fprintf(stderr, "replay_bench: cannot make a temporary data folder\n");
        return 2;
    }
    eng::HeadlessOptions headless;
    headless.seed = replay.options.seed;
    headless.dataDir = data.path();
    std::string notFound;
    headless.resourceRoot =
        argc > 3 ? argv[3] : tobrix::findResourceFolder("", tobrix::defaultResourceFolders(""), notFound);
    headless.target = replay.options.target;
    headless.frameSize = replay.options.frame;
    headless.dt = replay.options.dt;
    auto platform = std::make_unique<eng::HeadlessPlatform>(headless);
    // Recorded as tobrix-sim's output would be, without the writing.
    std::size_t lines = 0;
    platform->onLog = [&lines](const std::string&) { ++lines; };
    platform->recordedAudio().onCall = [&lines](const std::string&) { ++lines; };
    DesktopUtils::sharedDesktopUtils()->onRequest = [&lines](const std::string&) { ++lines; };

    auto app = std::make_unique<ZVNApplication>();
    platform->launch();
    tobrix::HeadlessDriver driver(*platform);
    constexpr long kBlock = 60;
    std::vector<double> blocks;  // microseconds per frame of each block
    long inBlock = 0;
    auto blockStart = std::chrono::steady_clock::now();
    long untimed = replay.frames - busy;  // the lead-in's frames still to play
    bool timing = false;
    int failures = 0;
    for (const tobrix::ScriptCommand& command : replay.commands) {
        std::string error;
        if (command.kind != tobrix::ScriptCommand::Kind::Frames || (!timing && untimed >= command.frames)) {
            if (command.kind == tobrix::ScriptCommand::Kind::Frames) untimed -= command.frames;
            if (!driver.run(command, error)) ++failures;
            continue;
        }
        long left = command.frames;
        if (!timing) {  // the lead-in's last frames, then the clock starts
            platform->step(static_cast<int>(untimed));
            left -= untimed;
            timing = true;
            blockStart = std::chrono::steady_clock::now();
        }
        while (left > 0) {
            const long run = std::min(left, kBlock - inBlock);
            platform->step(static_cast<int>(run));
            left -= run;
            if ((inBlock += run) < kBlock) continue;
            const auto now = std::chrono::steady_clock::now();
            blocks.push_back(std::chrono::duration<double, std::micro>(now - blockStart).count() / kBlock);
            blockStart = now;
            inBlock = 0;
        }
    }
    const std::string hash = worldHashLine(currentPlayWorld());

    DesktopUtils::sharedDesktopUtils()->onRequest = nullptr;
    platform->onLog = nullptr;
    platform->recordedAudio().onCall = nullptr;
    platform.reset();
    app.reset();

    std::vector<double> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(blocks.begin(), blocks.end(), 0.0) / static_cast<double>(blocks.size());
    std::printf("busy frames %ld of %ld: median %.2f us, mean %.2f us; %zu lines recorded; %s\n",
                static_cast<long>(blocks.size()) * kBlock, replay.frames, sorted[sorted.size() / 2], mean, lines,
                hash.c_str());
    std::printf("blocks:");
    for (double block : blocks) std::printf(" %.3f", block);
    std::printf("\n");
    if (failures) std::fprintf(stderr, "replay_bench: %d commands could not be played\n", failures);
    return failures ? 1 : 0;
}
