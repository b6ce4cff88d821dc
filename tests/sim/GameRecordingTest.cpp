// Recorded games: tobrix-sim --record-game writes a run's last game as the
// desktop player and the web page record theirs; replayed, it prints the
// game's lines again, and the verifier (tobrix-sim --verify, verifyReplay)
// reaches the score the game showed, at any frame step and frame size, and
// refuses what is not a whole recorded game with the reason.
#include "ReplayVerify.h"

#include "Files.h"
#include "SimFolderTest.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <algorithm>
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
