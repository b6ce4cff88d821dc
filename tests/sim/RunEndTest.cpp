// How a tobrix-sim run ends: once its script has run it writes what is left
// and ends the process without tearing the screenshots' GL objects down, so
// everything it writes must be complete and in place by then, and its exit
// status must be the run's.
#include "Files.h"
#include "SimFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::linesOf;

constexpr int kStateLines = 300;

class RunEndTest : public SimFolderTest {
protected:
    RunEndTest() : SimFolderTest("tobrix-run-end") {}

    void SetUp() override
    {
        SimFolderTest::SetUp();
        std::string script = "frames 2\nshot end.png\n";
        for (int i = 0; i < kStateLines; ++i) script += "state\n";
        folder_.write("end.sim", script);
    }
};

TEST_F(RunEndTest, WhatTheRunWroteIsCompleteAndItsTemporaryDataFolderIsGone)
{
    // No --data: the run makes a temporary data folder in $TMPDIR and removes it.
    const fs::path temporary = folder_ / "tmp";
    fs::create_directories(temporary);
    const int status = testsupport::runProgram("cd '" + folder_.path() + "' && TMPDIR='" + temporary.string() +
                                                   "' '" TOBRIX_SIM_EXE "' --record replay.sim --record-game game.sim"
                                                   " end.sim 2>end.err",
                                               folder_ / "end.out");
    ASSERT_EQ(status, 0) << file("end.err");

    const std::vector<std::string> out = linesOf(file("end.out"));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(
        std::count_if(out.begin(), out.end(), [](const std::string& line) { return line.rfind("state: ", 0) == 0; }),
        kStateLines);
    EXPECT_EQ(out.back().rfind("state: {", 0), 0u) << out.back();
    EXPECT_TRUE(fs::is_empty(temporary)) << "the temporary data folder was left behind";

    const std::string png = file("end.png");
    const std::string end("IEND\xae\x42\x60\x82", 8);
    ASSERT_GE(png.size(), end.size());
    EXPECT_EQ(png.compare(png.size() - end.size(), end.size(), end), 0) << "the screenshot is cut short";
    const std::vector<std::string> recorded = linesOf(file("replay.sim"));
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "state"), kStateLines) << file("replay.sim");
    EXPECT_TRUE(fs::exists(folder_ / "game.sim"));
}

TEST_F(RunEndTest, AnOutputThatCannotBeWrittenAtTheEndIsReportedAndFailsTheRun)
{
    fs::create_directories(folder_ / "a-folder");
    EXPECT_EQ(run("unwritable", "--record-game a-folder end.sim"), 1);
    const std::vector<std::string> err = linesOf(file("unwritable.err"));
    EXPECT_NE(std::find(err.begin(), err.end(), "tobrix-sim: --record-game: cannot write a-folder"), err.end())
        << file("unwritable.err");
}

}  // namespace
