// What the window tests share: a fixture that runs tobrix under Xvfb and
// tobrix-sim in one temporary folder, the taps from the title to a running
// game, and the game's own lines of a run's log.
#pragma once

#include "Files.h"
#include "RunProgram.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace windowtest {

// Title -> mode select (endless) -> how-to (first game) -> a running game.
inline const char* const kToTheGame = "frames 10\n"
                                      "tap 160 138\n"  // START on the title
                                      "wait 1\n"
                                      "tap 160 160\n"  // ENDLESS on the mode select
                                      "wait 1\n"
                                      "tap 160 87\n"  // START on the how-to screen
                                      "wait 4\n";

// What the game said, without the runners' own lines.
inline std::vector<std::string> gameLines(const std::string& log)
{
    std::vector<std::string> kept;
    for (const std::string& line : testsupport::linesOf(log))
        if (line.rfind("state: ", 0) != 0 && line.rfind("script: ", 0) != 0 && line.rfind("SdlMixerAudio: ", 0) != 0 &&
            line.rfind("DesktopPlatform: ", 0) != 0 && line.rfind("tobrix-sim: ", 0) != 0)
            kept.push_back(line);
    return kept;
}

// Skipped without xvfb-run; a failed test's folder is kept and named.
class WindowFixture : public ::testing::Test {
protected:
    explicit WindowFixture(const std::string& prefix) : folder_(prefix) {}

    void SetUp() override
    {
        if (!testsupport::onPath("xvfb-run"))
            GTEST_SKIP() << "xvfb-run is not installed (Debian's xvfb): the window test is skipped";
        ASSERT_TRUE(folder_.made());
    }
    void TearDown() override
    {
        if (!HasFailure()) return;
        folder_.keep();
        std::printf("window test files kept in %s\n", folder_.path().c_str());
    }

    std::filesystem::path write(const std::string& name, const std::string& text) { return folder_.write(name, text); }

    // tobrix-sim with `arguments` in the test's folder; its output into NAME.log.
    int runSim(const std::string& arguments, const std::string& name)
    {
        return testsupport::runProgram("cd '" + folder_.path() + "' && timeout 300 '" TOBRIX_SIM_EXE "' " + arguments,
                                       folder_ / (name + ".log"));
    }

    // tobrix under Xvfb (a screen of `screen` pixels, no window manager, no
    // sound device) in the test's folder, with `environment` set and `arguments`.
    int runPlayer(const std::string& environment, const std::string& arguments, const std::filesystem::path& log,
                  const std::string& screen = "800x1000")
    {
        std::string command = "cd '" + folder_.path() + "' && env " + environment +
                              " SDL_AUDIODRIVER=dummy timeout 300 " + testsupport::xvfbRun(screen) +
                              " '" TOBRIX_EXE "' " + arguments;
        return testsupport::runProgram(command, log);
    }

    testsupport::TempFolder folder_;
};

}  // namespace windowtest
