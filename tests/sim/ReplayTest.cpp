// tobrix-sim --record: what a run played, written as a script that replays
// it. The replay prints the same lines, saves the same records and draws the
// same screen, and recording the replay gives the recording back.
#include "Files.h"
#include "SimFolderTest.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using testsupport::linesOf;
using testsupport::readFile;

// A run called `first` leaves `first.out`, `first.err` and `first-data` in the fixture's folder,
// so runs under different names can be compared afterwards. Pictures are the exception: they take
// the name given by the script's `shot` command.
class ReplayTest : public SimFolderTest {
protected:
    ReplayTest() : SimFolderTest("tobrix-replay") {}
};

// Every kind of command, and some that take several frames.
const char* const kPlay = "# to a game and through it\n"
                          "frames 2\n"
                          "tap 160 130\n"
                          "wait 0.5\n"
                          "tap 160 180\n"
                          "\n"
                          "wait 0.5\n"
                          "tap 160 90   # how-to: start\n"
                          "wait 3\n"
                          "state\n"
                          "hash\n"
                          "drag 250 80 250 20 1.3\n"
                          "down 200 100\nmove 200 90\ncancel\n"
                          "background\nwait 1\nforeground\n"
                          "drag 280 90 280 20 0.05\n"
                          "wait 3\n"
                          "back\n"
                          "frames 3\n"
                          "state\n"
                          "shot end.png\n";

}  // namespace

TEST_F(ReplayTest, ARecordingReplaysAsTheRunAndRecordsItselfAgain)
{
    folder_.write("play.sim", kPlay);
    ASSERT_EQ(run("first", "--seed 5 --record first.sim play.sim"), 0) << file("first.err");
    // Both runs end in `shot end.png`, so the first picture has to move aside before the replay
    // writes its own.
    fs::rename(folder_ / "end.png", folder_ / "first.png");
    // No seed is passed here: it has to come from the options line that the first run put in its
    // recording.
    ASSERT_EQ(run("replay", "--record replay.sim first.sim"), 0) << file("replay.err");

    EXPECT_EQ(linesOf(file("replay.out")), linesOf(file("first.out")));
    EXPECT_NE(file("first.sim").find("\nhash\n"), std::string::npos) << "hash lines are recorded";
    EXPECT_NE(file("replay.out").find("\nhash: "), std::string::npos);
    EXPECT_EQ(file("replay.sim"), file("first.sim"));
    // Two files that both lack saved data would also compare equal, so the content is checked
    // before the comparison.
    EXPECT_NE(file("first-data/settings.json").find("app_data"), std::string::npos) << "nothing was saved";
    EXPECT_EQ(file("replay-data/settings.json"), file("first-data/settings.json"));
    EXPECT_FALSE(file("first.png").empty());
    EXPECT_EQ(file("end.png"), file("first.png")) << "the replay draws another screen";

    // Normalised: only single inputs, whole frames, and what prints or draws.
    const std::set<std::string> normal = {"options", "frames",     "down",       "move",  "up",   "cancel",
                                          "back",    "background", "foreground", "state", "shot", "hash"};
    const std::vector<std::string> lines = linesOf(file("first.sim"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "options --seed 5 --platform android --size 320x480");
    // Index 1 is the options line; the line before it is not checked. The played script's `tap`,
    // `drag` and `wait` are not in the set, so they must have been broken down into single inputs
    // and frames. A blank line would fail too, as it leaves `name` empty.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string name;
        std::istringstream(lines[i]) >> name;
        EXPECT_TRUE(normal.count(name)) << "line " << i + 1 << ": " << lines[i];
    }
}

TEST_F(ReplayTest, AScriptsOptionsSetTheRunUpAndTheCommandLineWins)
{
    const std::string play = "frames 2\ntap 160 130\nwait 0.5\ntap 160 180\nwait 0.5\ntap 160 90\nwait 3\nshot s.png\n";
    folder_.write("plain.sim", play);
    folder_.write("optioned.sim", "options --seed 9 --size 640x960\n" + play);
    const struct {
        const char* name;
        std::string arguments;
    } runs[] = {
        {"given", "--seed 9 --size 640x960 plain.sim"},
        {"fromScript", "optioned.sim"},
        {"otherSeed", "--seed 10 --size 640x960 plain.sim"},
        {"seedOverridden", "--seed 10 optioned.sim"},
    };
    for (const auto& r : runs) {
        ASSERT_EQ(run(r.name, r.arguments), 0) << r.name << ": " << file(std::string(r.name) + ".err");
        // All four runs write `s.png`, so each picture is renamed before the next run replaces it.
        fs::rename(folder_ / "s.png", folder_ / (std::string(r.name) + ".png"));
    }
    ASSERT_FALSE(file("given.png").empty());
    EXPECT_EQ(file("fromScript.png"), file("given.png")) << "the script's options were not used";
    // This gives the next check its meaning: if seeds 9 and 10 drew the same picture, it would
    // pass whichever seed had won.
    EXPECT_NE(file("otherSeed.png"), file("given.png")) << "the seed shows in the treats' pictures";
    // The size is not on that command line, so a match also shows that the script's 640x960 still
    // holds when only the seed is overridden.
    EXPECT_EQ(file("seedOverridden.png"), file("otherSeed.png")) << "the command line's seed must win";
}
