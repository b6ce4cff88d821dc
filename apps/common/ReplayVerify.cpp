/*
 * Judges a recorded game by playing it again on a headless platform and reporting how it ended.
 * verifyReplay() checks size, syntax and the shape and length of the script before it builds a
 * platform, so a refused recording never starts the game. replay() then feeds the commands to a
 * HeadlessDriver while listeners note the game's beginning, end and score. The first problem found
 * goes into the verdict's error, and an empty error is what makes the verdict ok. The last two
 * functions carry a verdict as one line of JSON and back.
 */
#include "ReplayVerify.h"

#include "CommandLine.h"
#include "HeadlessDriver.h"
#include "Script.h"

#include "App/GameHooks.h"
#include "App/GameReset.h"
#include "App/ZVNApplication.h"
#include "Managers/ZVNGameManager.h"
#include "Scenes/ZVNGameMainLayer.h"
#include "Scenes/ZVNGameScene.h"

#include "engine/Json.h"
#include "platform/headless/HeadlessPlatform.h"

#include <picojson.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tobrix {
namespace {

using Kind = ScriptCommand::Kind;

std::string lineError(const ScriptCommand& command, const std::string& reason)
{
    return "line " + std::to_string(command.line) + ": " + reason;
}

// The options a recording sets: where the game runs, never where files go.
bool readOptions(const ScriptCommand& command, eng::HeadlessOptions& options, std::string& error)
{
    bool sized = false, placed = false;
    const std::vector<std::string>& words = command.options;
    // The words come in pairs, a name and then its value; a name left alone at the end is an
    // error.
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string& name = words[i];
        if (i + 1 >= words.size()) {
            error = lineError(command, "options: " + name + " has no value");
            return false;
        }
        const std::string& value = words[i + 1];
        bool good = false;
        if (name == "--platform") {
            good = parsePlatformName(value, options.target);
            placed = good;
        } else if (name == "--size" || name == "--frame") {
            int width = 0, height = 0;
            good = parseSize(value, width, height);
            options.frameSize = {static_cast<float>(width), static_cast<float>(height)};
            sized = good;
        } else if (name == "--dt") {
            double dt = 0;
            good = parsePositiveNumber(value, dt);
            options.dt = static_cast<float>(dt);
        } else if (name == "--seed") {
            good = parseSeed(value, options.seed);
        } else {
            // Everything else is refused, so a recording cannot change the resourceRoot that
            // verifyReplay() has set.
            error = lineError(command, "options: " + name + " cannot be set in a recorded game");
            return false;
        }
        if (!good) {
            error = lineError(command, "options: " + name + ": \"" + value + "\" is not a good value");
            return false;
        }
    }
    // Without these two the replay would quietly run with the default platform or frame size,
    // which need not be the ones the game was played with.
    if (!placed || !sized) {
        error = lineError(command, "options: a recorded game names its --platform and --size");
        return false;
    }
    return true;
}

// Options, records and game lines are left out: they set a game up and have no place once it runs.
// Hash is accepted here, though replay() passes over it.
bool afterTheGameLine(Kind kind)
{
    switch (kind) {
        case Kind::Wait:
        case Kind::Frames:
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::Cancel:
        case Kind::Tap:
        case Kind::Drag:
        case Kind::Back:
        case Kind::Background:
        case Kind::Foreground:
        case Kind::Step:
        case Kind::Moves:
        case Kind::Hash:
            return true;
        default:
            return false;
    }
}

// Checks the shape of a recorded game and what it would cost to replay;
// fills the platform's options and the verdict's seed and mode.
bool checkRecording(const std::vector<ScriptCommand>& commands, const ReplayLimits& limits,
                    eng::HeadlessOptions& options, ReplayVerdict& verdict)
{
    if (commands.empty() || commands[0].kind != Kind::Options) {
        verdict.error = "a recorded game begins with its options line";
        return false;
    }
    if (!readOptions(commands[0], options, verdict.error)) return false;
    bool gameLine = false;
    // The step in force while walking through the script: it begins with the options' dt and
    // follows each step command. Commands given in seconds need it to work out their frames.
    double step = options.dt;
    std::uint64_t frames = 0;
    // Starts after the options line, so a second options line is refused below like any other
    // misplaced command.
    for (std::size_t i = 1; i < commands.size(); ++i) {
        const ScriptCommand& c = commands[i];
        // Records lines may stand only before the game line, since the game starts from them.
        if (c.kind == Kind::Records && !gameLine) continue;
        if (c.kind == Kind::Game && !gameLine) {
            gameLine = true;
            // Filled in as soon as the line is seen, so a verdict that fails further on still
            // names its game.
            verdict.mode = c.text;
            verdict.seed = c.seed;
            verdict.skipped = c.skip;
            continue;
        }
        // For example, a `frames` line ahead of the game line is refused here, and so is a second
        // game line.
        if (!gameLine || !afterTheGameLine(c.kind)) {
            const std::string name = c.kind == Kind::Game ? "a second game" : "this command";
            verdict.error = lineError(c, gameLine ? name + " is not part of a recorded game"
                                                  : "a recorded game begins its game before any other command");
            return false;
        }
        if (c.kind == Kind::Step) step = c.seconds;
        std::string error;
        // The duration is checked before its frames are counted and added.
        if (!checkScriptDuration(c, step, error)) {
            verdict.error = lineError(c, error);
            return false;
        }
        frames += framesRunBy(c, step);
        // Exactly maxFrames is still accepted. Checking at each command ends the walk as soon as
        // the total goes over.
        if (frames > limits.maxFrames) {
            verdict.error = "the recording runs more than " + std::to_string(limits.maxFrames) + " frames";
            return false;
        }
    }
    if (!gameLine) {
        verdict.error = "the recording begins no game";
        return false;
    }
    return true;
}

// The commands that may not follow a game over. Hash and step neither run a frame nor send input,
// so they may trail it.
bool runsFramesOrInput(Kind kind) { return kind != Kind::Hash && kind != Kind::Step; }

// Plays the checked commands; stops with an error at anything after the game over.
void replay(const std::vector<ScriptCommand>& commands, const eng::HeadlessOptions& options, ReplayVerdict& verdict)
{
    // The platform is declared before the application, so it is destroyed after it.
    eng::HeadlessPlatform platform(options);
    auto app = std::make_unique<ZVNApplication>();
    int gamesBegun = 0;
    bool over = false;
    double score = 0;
    // The listeners hold references to these local variables, so they must be cleared before this
    // function returns.
    GameHooks::setListeners([&gamesBegun](const GameHooks::Beginning&) { ++gamesBegun; },
                            [&over, &score](const GameHooks::Ending& ending) {
                                // Only the first game over counts; a later one cannot replace its
                                // score.
                                if (over) return;
                                over = true;
                                score = ending.score;
                            });
    // Set before launch, so the verdict counts the frames that the platform reports, not the total
    // worked out by checkRecording().
    platform.onInput = [&verdict](const eng::InputEvent& event) {
        if (event.kind == eng::InputEvent::Kind::Frame) ++verdict.frames;
    };
    platform.launch();

    HeadlessDriver driver(platform);
    for (const ScriptCommand& c : commands) {
        if (c.kind == Kind::Options || c.kind == Kind::Hash) continue;
        // Looked at before each command, so the command in which the game ended has already been
        // played to its end.
        if (over && runsFramesOrInput(c.kind)) {
            verdict.error = lineError(c, "the recording goes on after the game's game over");
            break;
        }
        std::string error;
        if (!driver.run(c, error)) {
            verdict.error = lineError(c, error);
            break;
        }
        // The recording's own game line accounts for one beginning; a second means that the input
        // started another game.
        if (gamesBegun > 1) {
            verdict.error = lineError(c, "a second game began in the recording");
            break;
        }
    }
    // An unfinished game still reports the score reached so far, if its scene and main layer
    // exist. An error from the loop is kept, as it tells more than the missing game over.
    if (!over) {
        ZVNGameScene* scene = ZVNGameScene::sharedInstance();
        ZVNGameMainLayer* play = scene ? scene->getMainLayer() : nullptr;
        if (play) score = play->getScore();
        if (verdict.error.empty()) verdict.error = "the game is not over at the end of the recording";
    }
    verdict.gameOver = over;
    verdict.score = static_cast<std::int64_t>(std::llround(score));
    // Both callbacks point at locals of this function or at the caller's verdict, so neither may
    // outlive the replay.
    GameHooks::setListeners(nullptr, nullptr);
    platform.onInput = nullptr;
}

}  // namespace

ReplayVerdict verifyReplay(std::string_view recording, const ReplayLimits& limits, const std::string& resources)
{
    ReplayVerdict verdict;
    // Comes first, so an oversized recording is neither copied nor parsed.
    if (recording.size() > limits.maxBytes) {
        verdict.error = "the recording is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return verdict;
    }
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;
    if (!parseScript(std::string(recording), Program::Sim, commands, errors)) {
        // Only the first parse error is reported.
        verdict.error = "the recording is damaged: " + errors.front();
        return verdict;
    }
    eng::HeadlessOptions options;
    options.resourceRoot = resources;
    // Nothing has been launched at this point, so returning here needs no resetGame().
    if (!checkRecording(commands, limits, options, verdict)) return verdict;
    replay(commands, options, verdict);
    // Runs once replay() has returned and its application and platform are gone, whether or not
    // the replay succeeded.
    resetGame();
    verdict.ok = verdict.error.empty();
    return verdict;
}

std::string verdictJson(const ReplayVerdict& v)
{
    picojson::object o;
    o["ok"] = picojson::value(v.ok);
    o["error"] = picojson::value(v.error);
    o["mode"] = picojson::value(v.mode);
    // JSON numbers are doubles here, so the counts are exact up to 2^53.
    o["score"] = picojson::value(static_cast<double>(v.score));
    o["gameOver"] = picojson::value(v.gameOver);
    o["frames"] = picojson::value(static_cast<double>(v.frames));
    o["seed"] = picojson::value(static_cast<double>(v.seed));
    o["skipped"] = picojson::value(static_cast<double>(v.skipped));
    // Member order as documented, not picojson's sorted one.
    std::string text = "{";
    // The comma goes before each member but the first: `text` is longer than "{" once one has been
    // added.
    for (const char* key : {"ok", "error", "mode", "score", "gameOver", "frames", "seed", "skipped"})
        text += std::string(text.size() > 1 ? "," : "") + "\"" + key + "\":" + o[key].serialize();
    return text + "}";
}

bool parseVerdictJson(const std::string& line, ReplayVerdict& verdict)
{
    picojson::value value;
    // eng::json::parse returns an empty string on success, so any text means the line was not
    // valid.
    if (!eng::json::parse(line, value, 2).empty() || !value.is<picojson::object>()) return false;
    const picojson::object& object = value.get<picojson::object>();
    auto field = [&](const char* name) -> const picojson::value* {
        const auto found = object.find(name);
        return found == object.end() ? nullptr : &found->second;
    };
    const picojson::value *ok = field("ok"), *error = field("error"), *mode = field("mode"), *score = field("score"),
                          *over = field("gameOver"), *frames = field("frames"), *seed = field("seed"),
                          *skipped = field("skipped");
    // "ok" is the one required member. It is checked before the verdict is touched, so on false
    // the caller's verdict is unchanged.
    if (!ok || !ok->is<bool>()) return false;
    // Starting from a fresh verdict gives absent members their defaults instead of values left
    // from earlier use.
    verdict = ReplayVerdict{};
    verdict.ok = ok->get<bool>();
    // From here on a member that is absent or of the wrong type is skipped, and the line still
    // counts as read.
    if (error && error->is<std::string>()) verdict.error = error->get<std::string>();
    if (mode && mode->is<std::string>()) verdict.mode = mode->get<std::string>();
    if (score && score->is<double>()) verdict.score = static_cast<std::int64_t>(score->get<double>());
    if (over && over->is<bool>()) verdict.gameOver = over->get<bool>();
    if (frames && frames->is<double>()) verdict.frames = static_cast<std::uint64_t>(frames->get<double>());
    if (seed && seed->is<double>()) verdict.seed = static_cast<std::uint64_t>(seed->get<double>());
    if (skipped && skipped->is<double>()) verdict.skipped = static_cast<std::uint64_t>(skipped->get<double>());
    return true;
}

}  // namespace tobrix
