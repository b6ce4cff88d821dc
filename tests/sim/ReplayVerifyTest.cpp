// verifyReplay in this process: a recorded game is accepted with its score,
// the same again on a second call, and every way a recording can be wrong is
// refused with its reason.
#include "ReplayVerify.h"

#include "Files.h"
#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The first number limits the frames a recording may run, the second its size in bytes, here
// 1048576. Both leave room for the suite's game, so a refusal under these limits has another
// cause.
const tobrix::ReplayLimits kLimits{100000, 1 << 20};

class ReplayVerifyTest : public ::testing::Test {
protected:
    // One short game with a capture, recorded by tobrix-sim once for the suite.
    static void SetUpTestSuite()
    {
        testsupport::TempFolder folder{"tobrix-verify"};
        ASSERT_TRUE(folder.made());
        folder.write("play.sim", "frames 2\ntap 160 130\nwait 0.5\ntap 160 280\nwait 0.5\ntap 160 90\nwait 5\n"
                                 "drag 273 81 273 30 1\nwait 61\n");
        // The `cd` lets the script, the data folder and the recording be named relative to the
        // temporary folder. The single quotes keep paths with spaces in one piece for the shell.
        const int status = testsupport::runProgram(
            "cd '" + folder.path() + "' && '" TOBRIX_SIM_EXE "' --seed 3 --data . --record-game game.sim play.sim",
            folder / "run.log");
        ASSERT_EQ(status, 0) << testsupport::readFile(folder / "run.log");
        // The text is kept in memory, so the tests do not need the folder. If an assertion above
        // fails, this is not reached and the recording stays empty.
        recording() = testsupport::readFile(folder / "game.sim");
    }
    // Returns a reference so that the suite's setup can fill the string. The tests share it and
    // must work on copies.
    static std::string& recording()
    {
        static std::string text;
        return text;
    }
    // The recording with `line` put in place of the first line starting with `prefix`.
    static std::string replaced(const std::string& prefix, const std::string& line)
    {
        std::string text = recording();
        // The leading newline ties the match to the start of a line, which also means that the
        // very first line can never be replaced.
        const std::size_t at = text.find("\n" + prefix);
        if (at == std::string::npos) return text;
        const std::size_t end = text.find('\n', at + 1);
        // Both newlines around the line stay, so later lines keep their numbers, which the
        // expected errors rely on. In "a\nframes 5\nb", `at` is 1 and `end` is 10, so 8 characters
        // from index 2 are replaced.
        return text.replace(at + 1, end - at - 1, line);
    }
};

TEST_F(ReplayVerifyTest, AWholeGameIsAcceptedWithItsScoreTheSameOnEveryCall)
{
    ASSERT_FALSE(recording().empty());
    const tobrix::ReplayVerdict first = tobrix::verifyReplay(recording(), kLimits);
    EXPECT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.mode, "short");
    EXPECT_EQ(first.score, 1);
    EXPECT_TRUE(first.gameOver);
    EXPECT_EQ(first.seed, 3u);
    EXPECT_EQ(first.skipped, 0u);
    // Sixty seconds at 60 frames a second are 3600 frames, and the wait before the drag comes on
    // top.
    EXPECT_GT(first.frames, 3600u) << "sixty seconds of play and the lead-in";
    // Both calls run in one process, so state left behind by the first replay would show up as a
    // different verdict.
    const tobrix::ReplayVerdict second = tobrix::verifyReplay(recording(), kLimits);
    EXPECT_EQ(tobrix::verdictJson(second), tobrix::verdictJson(first));
    EXPECT_EQ(tobrix::verdictJson(first).rfind("{\"ok\":true,\"error\":\"\",\"mode\":\"short\",\"score\":1,", 0), 0u)
        << tobrix::verdictJson(first);
}

TEST_F(ReplayVerifyTest, WhatIsNoWholeRecordedGameIsRefusedWithTheReason)
{
    const std::string& whole = recording();
    // Drops everything from the last `frames` command on, so the replay ends before the game does.
    const std::string cut = whole.substr(0, whole.rfind("frames "));
    const struct {
        const char* what;
        std::string text;
        // Only the first two cases tighten a limit: one byte less than the recording's size, and
        // 1000 frames for a game that needs more than 3600.
        tobrix::ReplayLimits limits;
        const char* error;  // the start of the reason
    } cases[] = {
        {"too large", whole, {100000, whole.size() - 1}, "the recording is larger than "},
        {"too long", whole, {1000, 1 << 20}, "the recording runs more than 1000 frames"},
        {"a damaged line", replaced("frames", "frames many"), kLimits,
         "the recording is damaged: line 5: frames: \"many\" is not a number"},
        {"damaged moves", whole + "down 1 1\nmoves A*B\n", kLimits, "the recording is damaged: line"},
        {"a shot", replaced("frames", "shot /tmp/x.png"), kLimits, "line 5: this command is not part of"},
        {"a file option", replaced("options", "options --platform android --size 320x480 --data /tmp"), kLimits,
         "line 2: options: --data cannot be set in a recorded game"},
        {"no frame size", replaced("options", "options --platform android"), kLimits,
         "line 2: options: a recorded game names its --platform and --size"},
        {"input before the game", replaced("records", "tap 160 130"), kLimits,
         "line 3: a recorded game begins its game before any other command"},
        {"a second game", whole + "game endless 4 0\n", kLimits, "line "},
        {"damaged records", replaced("records", "records {\"\":"), kLimits, "line 3: records: "},
        {"input after the game over", whole + "frames 10\n", kLimits, "line "},
        {"cut short", cut, kLimits, "the game is not over at the end of the recording"},
    };
    for (const auto& c : cases) {
        const tobrix::ReplayVerdict verdict = tobrix::verifyReplay(c.text, c.limits);
        EXPECT_FALSE(verdict.ok) << c.what;
        // `rfind` from position 0 only tests for a prefix. Where the table has just "line ", it
        // shows no more than that the reason names a line; the wording of those two is checked
        // below.
        EXPECT_EQ(verdict.error.rfind(c.error, 0), 0u) << c.what << ": " << verdict.error;
    }
    const tobrix::ReplayVerdict after = tobrix::verifyReplay(whole + "frames 10\n", kLimits);
    EXPECT_NE(after.error.find("the recording goes on after the game's game over"), std::string::npos) << after.error;
    // A refused recording still has its verdict filled in: the game had ended before the extra
    // frames were met.
    EXPECT_TRUE(after.gameOver);
    EXPECT_EQ(after.score, 1) << "how the game ended is still told";
    const tobrix::ReplayVerdict twice = tobrix::verifyReplay(whole + "game endless 4 0\n", kLimits);
    EXPECT_NE(twice.error.find("a second game is not part of a recorded game"), std::string::npos) << twice.error;
    const tobrix::ReplayVerdict unfinished = tobrix::verifyReplay(cut, kLimits);
    EXPECT_FALSE(unfinished.gameOver);
}

}  // namespace
