// tobrix-sim: runs the whole game headless from launch and plays a script
// (see README.md, "Replaying a game headless").
//
// Output, one line each, in the order things happen: the engine's log lines
// as they are, "sound: REQUEST" for every audio request, "host: REQUEST" for
// every host-service request and message box, "state: JSON" for `state`.
// Errors go to standard error as "tobrix-sim: ...".
//
// Exit status: 0 when every line ran; 1 when some script line was bad or a
// shot failed (those lines are reported and skipped, the run goes on);
// 2 when the command line is wrong, the script cannot be read or a folder
// given is unusable (nothing runs).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "App/ZVNApplication.h"
#include "Config/GameConfig.h"
#include "Platform/DesktopUtils.h"
#include "RecordGames.h"
#include "ReplayVerify.h"
#include "ResourceFolder.h"
#include "ScriptRecorder.h"
#include "SimOptions.h"
#include "SimRunner.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/TempFolder.h"

namespace {

// --verify's limits: five hours of frames at 60 a second, 16 MiB of recording.
constexpr std::uint64_t kVerifyMaxFrames = 5 * 3600 * 60;
constexpr std::size_t kVerifyMaxBytes = 16u << 20;

// The options a script's first command may set: those that make the game it
// plays, never where files go.
bool scriptMaySet(const std::string& word)
{
    for (const char* name : {"--seed", "--platform", "--size", "--frame", "--dt"})
        if (word == name) return true;
    return word.empty() || word[0] != '-';  // a value
}

// The command line again with the script's options in front, so that what
// the command line says wins.
bool readScriptOptions(const std::vector<std::string>& words, int argc, char** argv, SimOptions& options,
                       std::string& error)
{
    for (const std::string& word : words) {
        if (!scriptMaySet(word)) {
            error = word + " cannot be set in a script";
            return false;
        }
    }
    std::vector<const char*> arguments = {argv[0]};
    for (const std::string& word : words) arguments.push_back(word.c_str());
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    return parseSimOptions(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

// The resources given, else those beside the program or installed with it;
// "" leaves the headless platform its default, the source tree's.
std::string resourceRoot(const SimOptions& options)
{
    if (!options.resources.empty()) return options.resources;
    std::string notFound;
    return tobrix::findResourceFolder("", tobrix::defaultResourceFolders(""), notFound);
}

// --verify FILE: the verdict as one JSON line; 0 when the recording is a
// whole game that replays to its game over, 1 when not, 2 when it cannot be read.
int verify(const SimOptions& options)
{
    const tobrix::ReplayLimits limits{kVerifyMaxFrames, kVerifyMaxBytes};
    std::ifstream in(options.verify, std::ios::binary);
    std::string text(limits.maxBytes + 1, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    if (!in && !in.eof()) {
        tobrix::ReplayVerdict unread;
        unread.error = "cannot read " + options.verify;
        std::printf("%s\n", tobrix::verdictJson(unread).c_str());
        return 2;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    const tobrix::ReplayVerdict verdict = tobrix::verifyReplay(text, limits, resourceRoot(options));
    std::printf("%s\n", tobrix::verdictJson(verdict).c_str());
    return verdict.ok ? 0 : 1;
}

// The end of a run that played its script. Everything it writes is in place
// by now (saves are synced as the game makes them; recordings, screenshots
// and the temporary data folder's removal are done): stdout and stderr are
// flushed and the process ends at once, without the destructors of its
// statics, the screenshots' renderer, its EGL context and Mesa's driver,
// which took about 5 ms to free what the process's end frees anyway. Builds
// with the leak checker, and the node build (whose runtime ends its own
// way), return as usual and tear everything down.
int endRun(int status)
{
#if defined(TOBRIX_SANITIZED) || defined(__EMSCRIPTEN__)
    return status;
#else
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

int main(int argc, char** argv)
{
    SimOptions options;
    std::string error;
    if (!parseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tobrix-sim: %s\n%s", error.c_str(), tobrix::usage(tobrix::Program::Sim).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(tobrix::usage(tobrix::Program::Sim).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tobrix-sim %s\n", GameConfig::kVersionText);
        return 0;
    }
    if (!options.verify.empty()) return verify(options);

    std::ifstream file;
    const bool fromStdin = options.script.empty() || options.script == "-";
    if (!fromStdin) {
        file.open(options.script);
        if (!file) {
            std::fprintf(stderr, "tobrix-sim: cannot read script %s\n", options.script.c_str());
            return 2;
        }
    }
    std::istream& script = fromStdin ? std::cin : file;
    // The lines up to the first command: when it is `options`, they set the run up.
    std::vector<std::string> opening;
    tobrix::ScriptCommand first;
    for (std::string line; std::getline(script, line);) {
        opening.push_back(line);
        std::string ignored;
        if (tobrix::parseScriptLine(line, tobrix::Program::Sim, first, ignored) &&
            first.kind == tobrix::ScriptCommand::Kind::Nothing)
            continue;
        break;
    }
    if (first.kind == tobrix::ScriptCommand::Kind::Options &&
        !readScriptOptions(first.options, argc, argv, options, error)) {
        std::fprintf(stderr, "tobrix-sim: line %zu: options: %s\n", opening.size(), error.c_str());
        return 2;
    }
    if (!options.record.empty() && !fromStdin && sameFile(options.record, options.script)) {
        std::fprintf(stderr, "tobrix-sim: --record: %s is the script being played\n", options.record.c_str());
        return 2;
    }
    std::error_code noFolder;
    if (!options.resources.empty() && !std::filesystem::is_directory(options.resources, noFolder)) {
        std::fprintf(stderr, "tobrix-sim: --resources: %s is not a folder\n", options.resources.c_str());
        return 2;
    }

    std::optional<eng::TempFolder> temporary;
    if (options.dataDir.empty()) {
        temporary.emplace("tobrix-sim");
        if (!temporary->made()) {
            std::fprintf(stderr, "tobrix-sim: cannot make a temporary data folder; give one with --data DIR\n");
            return 2;
        }
        options.dataDir = temporary->path();
    } else {
        // Settings that cannot be stored would be lost without a word: refuse the run.
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (!std::filesystem::is_directory(options.dataDir, ec)) {
            std::fprintf(stderr, "tobrix-sim: --data: cannot make the folder %s\n", options.dataDir.c_str());
            return 2;
        }
    }

    eng::HeadlessOptions headless;
    headless.seed = options.seed;
    headless.dataDir = options.dataDir;
    headless.resourceRoot = resourceRoot(options);
    headless.target = options.target;
    headless.frameSize = options.frame;
    headless.dt = options.dt;
    auto platform = std::make_unique<eng::HeadlessPlatform>(headless);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    SimRunner runner(*platform, stdout, stderr);
    platform->onLog = [&runner](const std::string& line) { runner.print(line); };
    platform->recordedAudio().onCall = [&runner](const std::string& call) { runner.print(call, "sound: "); };
    DesktopUtils::sharedDesktopUtils()->onRequest = [&runner](const std::string& r) { runner.print(r, "host: "); };

    tobrix::GameRecorder games;
    if (!options.recordGame.empty()) tobrix::recordEveryGame(games);
    tobrix::ScriptRecorder recorder;
    platform->onInput = [&games, &recorder](const eng::InputEvent& event) {
        games.take(event);
        recorder.take(event);
    };
    if (!options.record.empty()) {
        const tobrix::RecordedOptions recorded{options.seed, tobrix::platformName(options.target),
                                               static_cast<int>(options.frame.width),
                                               static_cast<int>(options.frame.height), options.dt};
        if (!recorder.open(options.record, recorded, error)) {
            std::fprintf(stderr, "tobrix-sim: --record: %s\n", error.c_str());
            return 2;
        }
        runner.setRecorder(&recorder);
    }

    auto app = std::make_unique<ZVNApplication>();
    platform->launch();

    int lineNumber = 0;
    bool going = true;
    for (const std::string& line : opening) going = going && runner.runLine(++lineNumber, line);
    for (std::string line; going && std::getline(script, line);) going = runner.runLine(++lineNumber, line);
    platform->onInput = nullptr;
    if (!recorder.close(error)) {
        std::fprintf(stderr, "tobrix-sim: --record: %s\n", error.c_str());
        runner.reportError(lineNumber, "the recording is incomplete");
    }
    if (!options.recordGame.empty() && !tobrix::writeGameRecording(options.recordGame, games.recording())) {
        std::fprintf(stderr, "tobrix-sim: --record-game: cannot write %s\n", options.recordGame.c_str());
        runner.reportError(lineNumber, "the game's recording is not written");
    }
    GameHooks::setListeners(nullptr, nullptr);

    DesktopUtils::sharedDesktopUtils()->onRequest = nullptr;
    platform->onLog = nullptr;
    platform->recordedAudio().onCall = nullptr;
    const int status = runner.errorCount() == 0 ? 0 : 1;
    platform.reset();
    app.reset();
    temporary.reset();
    return endRun(status);
}
