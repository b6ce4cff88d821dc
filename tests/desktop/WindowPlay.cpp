// The whole game in a window: tobrix under Xvfb (SDL's dummy audio driver,
// no sound device) is clicked through title -> mode select -> how-to -> a
// game, drags a treat down to the capture line and takes a screenshot. The
// same script played by tobrix-sim (headless) tells where a treat lies and
// what the screen must show, so the window run must match it line for line
// and pixel for pixel.
#include "PngImage.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool onPath(const char* program) {
    std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs a shell command with stdout and stderr into `log`; the exit status.
int run(const std::string& command, const fs::path& log) {
    std::string full = command + " >'" + log.string() + "' 2>&1";
    int status = std::system(full.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Title -> mode select (endless) -> how-to (first game) -> a running game.
const char* const kToTheGame =
    "frames 10\n"
    "tap 160 138\n"  // START on the title
    "wait 1\n"
    "tap 160 160\n"  // ENDLESS on the mode select
    "wait 1\n"
    "tap 160 87\n"   // START on the how-to screen
    "wait 4\n";

class WindowPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian's xvfb): the window test is skipped";
        char pattern[] = "/tmp/tobrix-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        if (!folder_.empty() && !HasFailure()) fs::remove_all(folder_);
        else if (!folder_.empty()) std::printf("window test files kept in %s\n", folder_.c_str());
    }

    fs::path write(const std::string& name, const std::string& text) {
        fs::path path = folder_ / name;
        std::ofstream(path) << text;
        return path;
    }

    // tobrix-sim on a frame of the window's size, with a fresh data folder.
    int runSim(const fs::path& script, const std::string& name, const std::string& size) {
        fs::create_directories(folder_ / (name + "-data"));
        std::string command = "cd '" + folder_.string() + "' && timeout 300 '" TOBRIX_SIM_EXE "' --seed 7 --frame " + size +
                              " --data '" + (folder_ / (name + "-data")).string() + "' '" + script.string() + "'";
        return run(command, folder_ / (name + ".log"));
    }

    int runWindow(const fs::path& script, const std::string& size) {
        std::string command = "cd '" + folder_.string() +
                              "' && SDL_AUDIODRIVER=dummy timeout 300 xvfb-run -a -s '-screen 0 800x1000x24' '" TOBRIX_EXE
                              "' --size " + size + " --seed 7 --data '" + (folder_ / "window-data").string() +
                              "' --script '" + script.string() + "'";
        return run(command, folder_ / "window.log");
    }

    static picojson::object lastState(const std::string& log) {
        picojson::value state;
        for (const std::string& line : linesOf(log))
            if (line.rfind("state: ", 0) == 0) picojson::parse(state, line.substr(7));
        return state.is<picojson::object>() ? state.get<picojson::object>() : picojson::object{};
    }

    // What the game said: every log, sound and host line, without the
    // runners' own lines.
    static std::vector<std::string> gameLines(const std::string& log) {
        std::vector<std::string> kept;
        for (const std::string& line : linesOf(log))
            if (line.rfind("state: ", 0) != 0 && line.rfind("script: ", 0) != 0 && line.rfind("SdlMixerAudio: ", 0) != 0 &&
                line.rfind("tobrix-sim: ", 0) != 0)
                kept.push_back(line);
        return kept;
    }

    // Plays `play` (which ends with "shot shot.png") headless and in the
    // window; expects the same game lines and the same picture. Returns the
    // window's log; `simState` gets the headless run's final state.
    std::string playBoth(const std::string& play, const std::string& size, int width, int height,
                         picojson::object& simState) {
        EXPECT_EQ(runSim(write("sim.script", play + "state\n"), "sim", size), 0) << readFile(folder_ / "sim.log");
        simState = lastState(readFile(folder_ / "sim.log"));
        fs::rename(folder_ / "shot.png", folder_ / "sim.png");

        EXPECT_EQ(runWindow(write("window.script", play), size), 0) << readFile(folder_ / "window.log");
        const std::string windowLog = readFile(folder_ / "window.log");
        EXPECT_NE(windowLog.find("script: shot shot.png"), std::string::npos) << windowLog;
        EXPECT_EQ(gameLines(windowLog), gameLines(readFile(folder_ / "sim.log")))
            << "the window must see the same game as the headless run";

        eng::RgbaImage shot, headless;
        std::string error;
        EXPECT_TRUE(eng::decodePng(readFile(folder_ / "shot.png"), shot, error)) << "window: " << error;
        EXPECT_TRUE(eng::decodePng(readFile(folder_ / "sim.png"), headless, error)) << "headless: " << error;
        EXPECT_EQ(shot.width, width);
        EXPECT_EQ(shot.height, height);
        if (shot.empty() || headless.width != shot.width || headless.height != shot.height) {
            ADD_FAILURE() << "the two shots differ in size";
            return windowLog;
        }
        std::size_t differing = 0;
        for (std::size_t i = 0; i < shot.pixels.size(); i += 4) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(shot.pixels[i + c] - headless.pixels[i + c]) > 8) {
                    ++differing;
                    break;
                }
            }
        }
        EXPECT_LE(differing, shot.pixels.size() / 4 / 1000) << "pixels that differ from the headless shot";
        // Not a blank frame: the game's picture has many colours.
        std::size_t distinct = 0;
        std::vector<bool> seen(1 << 15);
        for (std::size_t i = 0; i < shot.pixels.size(); i += 4) {
            unsigned key = (shot.pixels[i] >> 3) << 10 | (shot.pixels[i + 1] >> 3) << 5 | (shot.pixels[i + 2] >> 3);
            if (!seen[key]) {
                seen[key] = true;
                ++distinct;
            }
        }
        EXPECT_GT(distinct, 200u);
        return windowLog;
    }

    fs::path folder_;
};

struct WindowSize {
    const char* size;
    int width, height;
};

// Keeps the test list readable (and the same from build to build).
void PrintTo(const WindowSize& window, std::ostream* out) { *out << window.size; }

class WindowSizeTest : public WindowPlayTest, public ::testing::WithParamInterface<WindowSize> {};

// The default window, and one of another shape: the design area is
// stretched (exact fit) and every click is converted back through it.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
                         ::testing::Values(WindowSize{"640x960", 640, 960}, WindowSize{"500x600", 500, 600}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) { return std::string("w") + info.param.size; });

TEST_P(WindowSizeTest, AGameInTheWindowCapturesATreatExactlyAsHeadless) {
    const WindowSize& window = GetParam();
    // Where do the treats lie once the game runs?
    ASSERT_EQ(runSim(write("look.script", std::string(kToTheGame) + "state\n"), "look", window.size), 0)
        << readFile(folder_ / "look.log");
    picojson::object state = lastState(readFile(folder_ / "look.log"));
    ASSERT_EQ(state["scene"].to_str(), "game") << readFile(folder_ / "look.log");
    const picojson::array& items = state["game"].get("items").get<picojson::array>();
    ASSERT_FALSE(items.empty());
    // The treat farthest from the screen's right edge, so nothing else is nearer the finger.
    double x = 1e9, y = 0;
    for (const picojson::value& item : items) {
        if (item.get("x").get<double>() < x) {
            x = item.get("x").get<double>();
            y = item.get("y").get<double>();
        }
    }

    // The same play with a slow drag of that treat below the capture line (y 40).
    char drag[128];
    std::snprintf(drag, sizeof drag, "drag %.3f %.3f %.3f 20 2\nwait 0.5\n", x, y, x);
    picojson::object after;
    const std::string windowLog =
        playBoth(std::string(kToTheGame) + drag + "shot shot.png\n", window.size, window.width, window.height, after);
    EXPECT_EQ(after["game"].get("score").get<double>(), 1.0) << "the headless run must capture the treat";
    EXPECT_NE(windowLog.find("ZVNGameMainLayer::startGame()"), std::string::npos) << windowLog;
    EXPECT_NE(windowLog.find("sound: playEffect game_get.mp3"), std::string::npos) << "no capture in the window";
}

TEST_F(WindowPlayTest, MinimisingPausesTheGameAndRestoringResumesIt) {
    picojson::object after;
    const std::string windowLog = playBoth(std::string(kToTheGame) +
                                               "background\nwait 2\nforeground\nwait 0.5\nshot shot.png\n",
                                           "640x960", 640, 960, after);
    std::size_t paused = windowLog.find("sound: pauseBackgroundMusic");
    std::size_t resumed = windowLog.find("sound: resumeBackgroundMusic");
    ASSERT_NE(paused, std::string::npos) << windowLog;
    ASSERT_NE(resumed, std::string::npos) << windowLog;
    EXPECT_LT(paused, resumed);
    // Play time stood still while minimised: 4 s to the game, then 0.5 s of play after coming back.
    double time = after["game"].get("time").get<double>();
    EXPECT_LT(time, 3.5) << "the two minimised seconds were played";
}

TEST_F(WindowPlayTest, MissingResourcesAndBadScriptsAreToldClearly) {
    const struct {
        std::string arguments;
        int status;
        const char* says;
    } cases[] = {
        {"--resources '" + (folder_ / "nowhere").string() + "'", 1, "no game resources in"},
        {"--size 12", 2, "--size wants WIDTHxHEIGHT"},
        {"--script '" + write("bad.script", "tap 1 2\njump\n").string() + "'", 2, "line 2: unknown command \"jump\""},
    };
    for (const auto& c : cases) {
        int status = run("timeout 60 '" TOBRIX_EXE "' --data '" + (folder_ / "data").string() + "' " + c.arguments,
                         folder_ / "out.log");
        std::string out = readFile(folder_ / "out.log");
        EXPECT_EQ(status, c.status) << c.arguments << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.arguments << "\n" << out;
    }
}

TEST_F(WindowPlayTest, WithoutADisplayItPointsToTheHeadlessRunner) {
    // `timeout`: a player that wrongly found a "display" would otherwise run on unseen.
    int status = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 '" TOBRIX_EXE "' --data '" +
                         (folder_ / "data").string() + "'",
                     folder_ / "out.log");
    std::string out = readFile(folder_ / "out.log");
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("tobrix-sim"), std::string::npos) << out;
}

}  // namespace
