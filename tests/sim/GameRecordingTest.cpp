// Recorded games: tobrix-sim --record-game writes a run's last game as the
// desktop player and the web page record theirs; replayed, it prints the
// game's lines again, and the verifier (tobrix-sim --verify, verifyReplay)
// reaches the score the game showed, at any frame step and frame size, and
// refuses what is not a whole recorded game with the reason.
#include "ReplayVerify.h"
#include "ScriptWriter.h"

#include "engine/InputEvent.h"

#include "DisplayFrames.h"
#include "Files.h"
#include "SimFolderTest.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::linesOf;
using testsupport::readFile;

// To a short game, a capture, the sixty seconds out; then the retry and a
// second short game with two more captures, played at three frame steps (the
// last drag at 0.0125 s a frame moves on the eighth-pixel grid, so it is
// packed), to its game over.
const char* const kTwoShortGames = "frames 2\n"
                                   "tap 160 130\nwait 0.5\n"
                                   "tap 160 280\nwait 0.5\n"  // short
                                   "tap 160 90\nwait 5\n"     // how-to: start
                                   "drag 273 81 273 30 1\n"
                                   "wait 62\n"
                                   "tap 200 35\nwait 5\n"  // result: retry
                                   "drag 200 90 200 20 1.2\nwait 1\n"
                                   "drag 120 100 120 20 1\n"
                                   "step 0.02\nwait 3\n"
                                   "drag 60 90 250 30 2\n"
                                   "step 0.0125\nwait 2\n"
                                   "drag 240 120 240 20 0.4\n"
                                   "step 0.0166666675\nwait 60\n"
                                   "state\n";

class GameRecordingTest : public SimFolderTest {
protected:
    GameRecordingTest() : SimFolderTest("tobrix-game-recording") {}

    // The verdict line of `tobrix-sim --verify FILE`, parsed.
    picojson::object verify(const std::string& recording, int expectedStatus)
    {
        EXPECT_EQ(run("verify", "--verify " + recording), expectedStatus) << file("verify.err");
        picojson::value verdict;
        const std::string error = picojson::parse(verdict, file("verify.out"));
        EXPECT_TRUE(error.empty() && verdict.is<picojson::object>()) << file("verify.out");
        return verdict.is<picojson::object>() ? verdict.get<picojson::object>() : picojson::object{};
    }

    // The game's part of the last `state:` line of NAME.out.
    picojson::object lastGameState(const std::string& name)
    {
        picojson::value state;
        for (const std::string& line : linesOf(file(name + ".out")))
            if (line.rfind("state: ", 0) == 0) picojson::parse(state, line.substr(7));
        return state.get("game").is<picojson::object>() ? state.get("game").get<picojson::object>()
                                                        : picojson::object{};
    }
};

std::vector<std::string> withoutStateLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines)
        if (line.rfind("state: ", 0) != 0) kept.push_back(line);
    return kept;
}

TEST_F(GameRecordingTest, ASecondGameAtVaryingStepsReplaysToTheSameLinesAndItsScore)
{
    folder_.write("play.sim", kTwoShortGames);
    ASSERT_EQ(run("played", "--seed 3 --record-game game.sim play.sim"), 0) << file("played.err");
    const picojson::object shown = lastGameState("played");
    ASSERT_EQ(shown.at("state").to_str(), "over");
    ASSERT_GE(shown.at("score").get<double>(), 2) << "the second game captured what it was meant to";

    const std::string recording = file("game.sim");
    const std::vector<std::string> lines = linesOf(recording);
    ASSERT_GE(lines.size(), 4u) << recording;
    EXPECT_EQ(lines[1], "options --platform android --size 320x480");
    EXPECT_NE(lines[2].find("\"playCount\":1.0"), std::string::npos) << "the first game's records: " << lines[2];
    EXPECT_EQ(lines[3].rfind("game short 3 ", 0), 0u) << lines[3];
    EXPECT_NE(lines[3], "game short 3 0") << "the second game starts where the first left the random source";
    for (const char* kind : {"step 0.0199999996", "step 0.0125000002", "step 0.0166666675", "moves "})
        EXPECT_NE(recording.find(std::string("\n") + kind), std::string::npos) << kind << " in\n" << recording;

    const picojson::object verdict = verify("game.sim", 0);
    EXPECT_TRUE(verdict.at("ok").get<bool>()) << verdict.at("error").to_str();
    EXPECT_EQ(verdict.at("mode").to_str(), "short");
    EXPECT_EQ(verdict.at("score").get<double>(), shown.at("score").get<double>());
    EXPECT_TRUE(verdict.at("gameOver").get<bool>());
    EXPECT_EQ(verdict.at("seed").get<double>(), 3);
    EXPECT_EQ(std::to_string(static_cast<long long>(verdict.at("skipped").get<double>())), lines[3].substr(13));

    // The replay prints the launch, leaving its title, then the game's lines
    // exactly as the played run printed them.
    folder_.write("launch.sim", lines[1] + "\n");
    ASSERT_EQ(run("launch", "launch.sim"), 0) << file("launch.err");
    ASSERT_EQ(run("replay", "game.sim"), 0) << file("replay.err");
    const std::vector<std::string> launch = linesOf(file("launch.out")), replay = linesOf(file("replay.out"));
    ASSERT_GT(replay.size(), launch.size() + 1);
    ASSERT_TRUE(std::equal(launch.begin(), launch.end(), replay.begin()));
    EXPECT_EQ(replay[launch.size()], "host: hideMyBanner") << "leaving the replay's title";
    const std::vector<std::string> game(replay.begin() + static_cast<long>(launch.size()) + 1, replay.end());
    EXPECT_NE(std::find(game.begin(), game.end(), "ZVNGameMainLayer::stopGame()"), game.end());
    const std::vector<std::string> played = withoutStateLines(linesOf(file("played.out")));
    EXPECT_NE(std::search(played.begin(), played.end(), game.begin(), game.end()), played.end())
        << "the replay's game lines are not the played game's";
}

TEST_F(GameRecordingTest, AGameRecordedAtAnotherFrameSizeVerifiesAtTheScoreShown)
{
    const std::string play = "frames 2\ntap 160 130\nwait 0.5\ntap 160 280\nwait 0.5\ntap 160 90\nwait 5\n"
                             "drag 273.25 81.5 273.25 30 1\nwait 61\nstate\n";
    folder_.write("play.sim", play);
    ASSERT_EQ(run("played", "--seed 11 --size 640x960 --record-game game.sim play.sim"), 0) << file("played.err");
    ASSERT_EQ(linesOf(file("game.sim")).at(1), "options --platform android --size 640x960");
    const double shown = lastGameState("played").at("score").get<double>();
    ASSERT_EQ(shown, 1) << "the treat was captured";
    const picojson::object verdict = verify("game.sim", 0);
    EXPECT_TRUE(verdict.at("ok").get<bool>()) << verdict.at("error").to_str();
    EXPECT_EQ(verdict.at("score").get<double>(), shown);
}

// Ten minutes of an endless game from seed 3 as a live platform at `hertz`
// plays it: the steps from FrameClock on frame times with a millisecond of
// jitter and one frame in a thousand dropped, a finger dragging across the
// empty left of the screen (below the pause button) for a second out of every two, then a treat
// captured and another flicked, which the cat catches; a `state` line at the
// end. Written as the recorders write, so `moves` carry the finger.
// Recorded again by tobrix-sim, it is what the page would send the board.
std::string tenMinutesOfPlay(double hertz)
{
    using Kind = eng::InputEvent::Kind;
    std::string script = "options --platform android --size 320x480\ngame endless 3 0\n";
    tobrix::ScriptWriter writer(1.f / 60, true, [&script](const std::string& line) { script += line + "\n"; });
    std::mt19937 random(9);
    testsupport::DisplayFrames display(hertz, random);
    auto runFrames = [&](long count) {
        for (long i = 0; i < count; ++i) writer.take({Kind::Frame, {}, display.next()});
    };
    // One move a frame for `seconds` from `from` to `to`, on the touch grid.
    auto drag = [&](eng::Point from, eng::Point to, double seconds) {
        writer.take({Kind::Down, eng::onTouchGrid(from)});
        const long frames = std::lround(seconds * hertz);
        for (long k = 1; k <= frames; ++k) {
            runFrames(1);
            const float along = static_cast<float>(k) / static_cast<float>(frames);
            writer.take({Kind::Move, eng::onTouchGrid(from + (to - from) * along)});
        }
        writer.take({Kind::Up, eng::onTouchGrid(to)});
    };
    const long second = std::lround(hertz);
    runFrames(5 * second);
    while (display.beat() < 600 * hertz) {
        const eng::Point from(static_cast<float>(20 + random() % 100), static_cast<float>(180 + random() % 150));
        drag(from, from + eng::Point(static_cast<float>(random() % 30), -static_cast<float>(random() % 150)), 1);
        runFrames(second);
    }
    drag({270, 78}, {270, 30}, 1);  // captured
    runFrames(second);
    writer.take({Kind::Down, {233, 80}});  // a flick: the cat catches the thief
    writer.take({Kind::Move, {233, 330}});
    runFrames(1);
    writer.take({Kind::Up, {233, 330}});
    runFrames(3 * second);
    writer.command("state");
    writer.flush();
    return script;
}

TEST_F(GameRecordingTest, TenMinutesPlayedAtAFastDisplaysRateAreWithin64KiBAndVerifyAtTheirScoreWithinTheBoardsLimits)
{
    folder_.write("play.sim", tenMinutesOfPlay(144));
    ASSERT_EQ(run("played", "--record-game game.sim play.sim"), 0) << file("played.err");
    const picojson::object shown = lastGameState("played");
    ASSERT_EQ(shown.at("state").to_str(), "over");
    ASSERT_EQ(shown.at("score").get<double>(), 1) << "the treat was captured";

    const std::string recording = file("game.sim");
    // The limits of the board's verifying worker (tobrix-board's VerifyWorkerOptions).
    const tobrix::ReplayVerdict verdict = tobrix::verifyReplay(recording, {216000, 256 << 10});
    EXPECT_TRUE(verdict.ok) << verdict.error;
    EXPECT_TRUE(verdict.gameOver);
    EXPECT_EQ(verdict.score, 1);
    EXPECT_GT(verdict.frames, 600u * 144);
    EXPECT_LE(recording.size(), 64u << 10);
    std::printf("ten minutes at 144 Hz: a recording of %zu bytes, %llu frames\n", recording.size(),
                static_cast<unsigned long long>(verdict.frames));
}

TEST_F(GameRecordingTest, VerifyTellsAnUnfinishedOrUnreadableRecordingByItsStatus)
{
    folder_.write("cut.sim", "options --platform android --size 320x480\ngame endless 5 0\nframes 60\n");
    const picojson::object cut = verify("cut.sim", 1);
    EXPECT_FALSE(cut.at("ok").get<bool>());
    EXPECT_FALSE(cut.at("gameOver").get<bool>());
    EXPECT_EQ(cut.at("error").to_str(), "the game is not over at the end of the recording");
    EXPECT_EQ(cut.at("frames").get<double>(), 60);

    const picojson::object missing = verify("no-such.sim", 2);
    EXPECT_EQ(missing.at("error").to_str(), "cannot read no-such.sim");
}

}  // namespace
