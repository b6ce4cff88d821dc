// A session played in the window and recorded (tobrix --record under Xvfb)
// replays headless (tobrix-sim) as the same game: the same log line for line,
// the same saved records, the same last picture; and the replay, recorded in
// turn, gives the recording back.
#include "Files.h"
#include "WindowSessions.h"
#include "render/PngImage.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::linesOf;
using testsupport::readFile;

using windowtest::gameLines;
using windowtest::kToTheGame;

// The largest difference of one colour channel between two pictures of one
// size; -1 when they cannot be read or differ in size.
int largestDifference(const fs::path& a, const fs::path& b)
{
    eng::RgbaImage first, second;
    std::string error;
    if (!eng::decodePng(readFile(a), first, error) || !eng::decodePng(readFile(b), second, error)) return -1;
    if (first.width != second.width || first.height != second.height) return -1;
    int largest = 0;
    for (std::size_t i = 0; i < first.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(first.pixels[i + c] - second.pixels[i + c]));
    return largest;
}

class WindowRecordTest : public windowtest::WindowFixture {
protected:
    WindowRecordTest() : WindowFixture("tobrix-record") {}

    // Where the treat farthest from the screen's right edge lies after `play`
    // (so nothing else is nearer a finger put on it).
    bool treatAfter(const std::string& play, double& x, double& y)
    {
        folder_.write("look.script", play + "state\n");
        if (runSim("--seed 7 --size 640x960 look.script", "look") != 0) return false;
        picojson::value state;
        for (const std::string& line : linesOf(readFile(folder_ / "look.log")))
            if (line.rfind("state: ", 0) == 0) picojson::parse(state, line.substr(7));
        if (!state.get("game").is<picojson::object>()) return false;
        const picojson::value& items = state.get("game").get("items");
        if (!items.is<picojson::array>() || items.get<picojson::array>().empty()) return false;
        x = 1e9;
        for (const picojson::value& item : items.get<picojson::array>()) {
            if (item.get("x").get<double>() < x) {
                x = item.get("x").get<double>();
                y = item.get("y").get<double>();
            }
        }
        return true;
    }
};

std::string drag(double x, double y, double toY, double seconds)
{
    char text[96];
    std::snprintf(text, sizeof text, "drag %.3f %.3f %.3f %.3f %.3f\n", x, y, x, toY, seconds);
    return text;
}

}  // namespace

TEST_F(WindowRecordTest, AWindowSessionReplaysHeadlessAsTheSameGame)
{
    // A capture, a trip to the background, then a drag too fast for the cat:
    // the game ends and is booked, and the result screen comes up.
    double x = 0, y = 0;
    ASSERT_TRUE(treatAfter(kToTheGame, x, y)) << readFile(folder_ / "look.log");
    // The hash's line too: the recording keeps the command, so its replay prints it.
    std::string play = std::string(kToTheGame) + drag(x, y, 20, 2) + "hash\nwait 0.5\nbackground\nwait 1\nforeground\n";
    ASSERT_TRUE(treatAfter(play, x, y)) << readFile(folder_ / "look.log");
    // The shot comes once the window's notice of the host request ("Icons shown") has gone.
    play += drag(x, y, 20, 0.05) + "wait 5\nshot window.png\n";
    folder_.write("session.script", play);

    const int played =
        runPlayer("",
                  "--seed 7 --size 640x960 --data window-data --script session.script --record session.sim "
                  "--record-game game.sim",
                  folder_ / "window.log");
    const std::string windowLog = readFile(folder_ / "window.log");
    ASSERT_EQ(played, 0) << windowLog;
    const std::string recording = readFile(folder_ / "session.sim");
    ASSERT_EQ(linesOf(recording).at(1), "options --seed 7 --platform linux --size 640x960") << recording;
    for (const char* line : {"background", "foreground", "hash"})
        EXPECT_NE(recording.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << recording;
    EXPECT_NE(windowLog.find("sound: playEffect game_get.mp3"), std::string::npos) << "no capture\n" << windowLog;
    EXPECT_NE(windowLog.find("★スピードが上限を超えました："), std::string::npos) << "no fast drag\n" << windowLog;

    // The replay, with a shot where the window's was taken, recording itself.
    folder_.write("replay.sim", recording + "shot sim.png\n");
    ASSERT_EQ(runSim("--data sim-data --record again.sim replay.sim", "sim"), 0) << readFile(folder_ / "sim.log");
    EXPECT_EQ(gameLines(readFile(folder_ / "sim.log")), gameLines(windowLog));
    EXPECT_EQ(readFile(folder_ / "again.sim"), readFile(folder_ / "replay.sim")) << "a replay records its recording";

    // The window's game on its own, as the player recorded it: the verifier
    // reaches the score the window booked.
    const std::string game = readFile(folder_ / "game.sim");
    ASSERT_EQ(linesOf(game).at(1), "options --platform linux --size 640x960") << game;
    EXPECT_EQ(linesOf(game).at(3), "game endless 7 0") << "the first game starts from the launch's seed";
    ASSERT_EQ(runSim("--verify game.sim", "verify"), 0) << readFile(folder_ / "verify.log");
    const std::string verdict = readFile(folder_ / "verify.log");
    EXPECT_NE(verdict.find("\"gameOver\":true"), std::string::npos) << verdict;
    EXPECT_NE(windowLog.find("host: submitRankData org.tobrix.score 1\n"), std::string::npos) << windowLog;
    EXPECT_NE(verdict.find("\"score\":1,"), std::string::npos) << verdict;

    const std::string windowSaved = readFile(folder_ / "window-data" / "settings.json");
    EXPECT_NE(windowSaved.find("app_data"), std::string::npos) << "the game was not booked: " << windowSaved;
    EXPECT_EQ(readFile(folder_ / "sim-data" / "settings.json"), windowSaved);

    // The window's GL and the offscreen one round a blend differently now and
    // then, by one step of one channel: nothing else may differ.
    const int difference = largestDifference(folder_ / "window.png", folder_ / "sim.png");
    EXPECT_TRUE(difference == 0 || difference == 1) << "the last pictures differ by " << difference;
}

TEST_F(WindowRecordTest, WithoutASeedTheRecordingNamesTheOneItPlayedWith)
{
    // The player picks a seed of its own; the replay must play with that one.
    folder_.write("session.script", std::string(kToTheGame) + "shot window.png\n");
    const int played = runPlayer("", "--size 640x960 --data window-data --script session.script --record session.sim",
                                 folder_ / "window.log");
    ASSERT_EQ(played, 0) << readFile(folder_ / "window.log");
    const std::string recording = readFile(folder_ / "session.sim");
    const std::vector<std::string> lines = linesOf(recording);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("options --seed ", 0), 0u) << lines[1];
    folder_.write("replay.sim", recording + "shot sim.png\n");
    ASSERT_EQ(runSim("--data sim-data replay.sim", "sim"), 0) << readFile(folder_ / "sim.log");
    EXPECT_EQ(gameLines(readFile(folder_ / "sim.log")), gameLines(readFile(folder_ / "window.log")));
    // The seed shows in the treats' pictures.
    const int difference = largestDifference(folder_ / "window.png", folder_ / "sim.png");
    EXPECT_TRUE(difference == 0 || difference == 1) << "the pictures differ by " << difference;
}
