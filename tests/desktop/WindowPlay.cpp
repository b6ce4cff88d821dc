// The whole game in a window: tobrix under Xvfb (SDL's dummy audio driver,
// no sound device) is clicked through title -> mode select -> how-to -> a
// game, drags a treat down to the capture line and takes a screenshot. The
// same script played by tobrix-sim (headless) tells where a treat lies and
// what the screen must show, so the window run must match it line for line
// and pixel for pixel.
#include "Files.h"
#include "RunProgram.h"
#include "WindowSessions.h"
#include "render/PngImage.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::linesOf;
using testsupport::readFile;
using testsupport::runProgram;

using windowtest::gameLines;
using windowtest::kToTheGame;

class WindowPlayTest : public windowtest::WindowFixture {
protected:
    WindowPlayTest() : WindowFixture("tobrix-window") {}

    // tobrix-sim on a frame of the window's size, with a fresh data folder.
    int runSim(const fs::path& script, const std::string& name, const std::string& size)
    {
        fs::create_directories(folder_ / (name + "-data"));
        return WindowFixture::runSim("--seed 7 --frame " + size + " --data '" + (folder_ / (name + "-data")).string() +
                                         "' '" + script.string() + "'",
                                     name);
    }

    int runWindow(const fs::path& script, const std::string& size)
    {
        return runPlayer("",
                         "--size " + size + " --data '" + (folder_ / "window-data").string() + "' --script '" +
                             script.string() + "'",
                         folder_ / "window.log");
    }

    // tobrix with the seed of the headless runs.
    int runPlayer(const std::string& environment, const std::string& arguments, const fs::path& log,
                  const std::string& screen = "800x1000")
    {
        return WindowFixture::runPlayer(environment, "--seed 7 " + arguments, log, screen);
    }

    // An executable shell script in the test's folder.
    std::string program(const std::string& name, const std::string& body)
    {
        const fs::path path = write(name, "#!/bin/sh\n" + body);
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    eng::RgbaImage readShot(const std::string& name)
    {
        eng::RgbaImage image;
        std::string error;
        EXPECT_TRUE(eng::decodePng(readFile(folder_ / name), image, error)) << name << ": " << error;
        return image;
    }

    static picojson::object lastState(const std::string& log)
    {
        picojson::value state;
        for (const std::string& line : linesOf(log))
            if (line.rfind("state: ", 0) == 0) picojson::parse(state, line.substr(7));
        return state.is<picojson::object>() ? state.get<picojson::object>() : picojson::object{};
    }

    // Plays `play` (which ends with "shot shot.png") headless and in the
    // window; expects the same game lines and the same picture. Returns the
    // window's log; `simState` gets the headless run's final state.
    std::string playBoth(const std::string& play, const std::string& size, int width, int height,
                         picojson::object& simState)
    {
        EXPECT_EQ(runSim(write("sim.script", play + "state\n"), "sim", size), 0) << readFile(folder_ / "sim.log");
        simState = lastState(readFile(folder_ / "sim.log"));
        fs::rename(folder_ / "shot.png", folder_ / "sim.png");

        EXPECT_EQ(runWindow(write("window.script", play), size), 0) << readFile(folder_ / "window.log");
        const std::string windowLog = readFile(folder_ / "window.log");
        EXPECT_NE(windowLog.find("script: shot shot.png"), std::string::npos) << windowLog;
        const auto lines = linesOf(windowLog);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "DesktopPlatform: first frame shown"), 1)
            << "bench/first-frame.sh times start-up by this line, once";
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
};

struct WindowSize {
    const char* size;
    int width, height;
};

// Keeps the test list readable (and the same from build to build).
void PrintTo(const WindowSize& window, std::ostream* out) { *out << window.size; }

class WindowSizeTest : public WindowPlayTest, public ::testing::WithParamInterface<WindowSize> {};

// Mean brightness (0..255) of the rows [top, bottom) of an image.
double bandBrightness(const eng::RgbaImage& image, int top, int bottom)
{
    double sum = 0;
    std::size_t count = 0;
    for (int y = std::max(0, top); y < std::min(bottom, image.height); ++y)
        for (int x = 0; x < image.width; ++x, ++count) {
            const std::uint8_t* p = image.at(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    return count ? sum / static_cast<double>(count) : 0;
}

// The default window, and one of another shape: the design area is
// stretched (exact fit) and every click is converted back through it.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
                         ::testing::Values(WindowSize{"640x960", 640, 960}, WindowSize{"500x600", 500, 600}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::string("w") + info.param.size;
                         });

TEST_P(WindowSizeTest, AGameInTheWindowCapturesATreatExactlyAsHeadless)
{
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

// FNV-1a (64 bits) of the lines, each with its line end.
std::uint64_t hashOfLines(const std::vector<std::string>& lines)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::string& line : lines) {
        for (unsigned char c : line + "\n") hash = (hash ^ c) * 0x100000001b3ull;
    }
    return hash;
}

// The game of tests/sim/determinism.sim (about 3600 frames of scripted drags;
// its "hash" lines, every body's position and angle, are pinned in
// determinism.case) says exactly the same in the window, and its whole event
// log hashes to the recorded value in both.
TEST_F(WindowPlayTest, ASeededGameOfScriptedDragsPlaysTheRecordedGameHeadlessAndInTheWindow)
{
    constexpr std::uint64_t kRecordedEvents = 0x165a8e681d8e8278ull;
    ASSERT_EQ(runSim(TOBRIX_DETERMINISM_SCRIPT, "sim", "320x480"), 0) << readFile(folder_ / "sim.log");
    ASSERT_EQ(runWindow(TOBRIX_DETERMINISM_SCRIPT, "320x480"), 0) << readFile(folder_ / "window.log");
    const std::vector<std::string> headless = gameLines(readFile(folder_ / "sim.log"));
    const std::vector<std::string> window = gameLines(readFile(folder_ / "window.log"));
    EXPECT_EQ(std::count_if(headless.begin(), headless.end(),
                            [](const std::string& line) { return line.rfind("hash: ", 0) == 0; }),
              5);
    EXPECT_EQ(window, headless);
    EXPECT_EQ(hashOfLines(headless), kRecordedEvents);
    EXPECT_EQ(hashOfLines(window), kRecordedEvents);
}

TEST_F(WindowPlayTest, MinimisingPausesTheGameAndRestoringResumesIt)
{
    picojson::object after;
    const std::string windowLog =
        playBoth(std::string(kToTheGame) + "background\nwait 2\nforeground\nwait 0.5\nshot shot.png\n", "640x960", 640,
                 960, after);
    std::size_t paused = windowLog.find("sound: pauseBackgroundMusic");
    std::size_t resumed = windowLog.find("sound: resumeBackgroundMusic");
    ASSERT_NE(paused, std::string::npos) << windowLog;
    ASSERT_NE(resumed, std::string::npos) << windowLog;
    EXPECT_LT(paused, resumed);
    // Play time stood still while minimised: 4 s to the game, then 0.5 s of play after coming back.
    double time = after["game"].get("time").get<double>();
    EXPECT_LT(time, 3.5) << "the two minimised seconds were played";
}

TEST_F(WindowPlayTest, FullScreenFillsTheScreenAndPlainClicksReachTheGame)
{
    // Plain clicks (converted back from window points, as the mouse's are)
    // through the screens, on the whole 800 x 1000 screen: the design area
    // stretched 2.5 x 2.08.
    std::string script = kToTheGame;
    for (std::size_t at = script.find("tap "); at != std::string::npos; at = script.find("tap ", at))
        script.replace(at, 4, "click ");
    script += "shot full.png\n";
    int status = runPlayer("",
                           "--fullscreen --data '" + (folder_ / "data").string() + "' --script '" +
                               write("full.script", script).string() + "'",
                           folder_ / "full.log");
    const std::string log = readFile(folder_ / "full.log");
    ASSERT_EQ(status, 0) << log;
    eng::RgbaImage shot = readShot("full.png");
    EXPECT_EQ(shot.width, 800) << "the full-screen window covers the screen";
    EXPECT_EQ(shot.height, 1000);
    EXPECT_NE(log.find("ZVNGameMainLayer::startGame()"), std::string::npos) << "the clicks did not reach the game\n"
                                                                            << log;
    // Stretched, not letter-boxed: the game's picture reaches every edge.
    EXPECT_GT(bandBrightness(shot, 0, 4), 40);
    EXPECT_GT(bandBrightness(shot, 996, 1000), 40);
}

TEST_F(WindowPlayTest, TheBackKeyAsksBeforeQuitting)
{
    const struct {
        const char* answer;  // script line before the back key
        const char* asked;
        bool quits;
    } cases[] = {
        {"answer quit\n", "DesktopPlatform: ExitAd: asked \"Quit tobrix?\": quit", true},
        {"answer stay\n", "DesktopPlatform: ExitAd: asked \"Quit tobrix?\": keep playing", false},
        {"", "DesktopPlatform: ExitAd: asked \"Quit tobrix?\": keep playing", false},
    };
    for (const auto& c : cases) {
        fs::remove(folder_ / "after.png");
        const std::string script = std::string("frames 10\n") + c.answer + "back\nwait 0.5\nshot after.png\n";
        int status = runPlayer(
            "", "--data '" + (folder_ / "data").string() + "' --script '" + write("back.script", script).string() + "'",
            folder_ / "back.log");
        const std::string log = readFile(folder_ / "back.log");
        EXPECT_EQ(status, 0) << log;
        const std::size_t back = log.find("keyBackClicked()");
        const std::size_t asked = log.find(c.asked);
        ASSERT_NE(back, std::string::npos) << log;
        ASSERT_NE(asked, std::string::npos) << c.answer << log;
        EXPECT_LT(back, asked);
        EXPECT_EQ(fs::exists(folder_ / "after.png"), !c.quits) << c.answer << "the script went on after the answer";
    }
}

TEST_F(WindowPlayTest, AHostRequestShowsANoticeBarForTwoSeconds)
{
    // RANKING on the title opens the leaderboards: on the desktop a dark bar
    // with a line of text over the top of the picture, and a log line.
    const std::string script =
        "frames 10\nwait 2.5\nshot before.png\ntap 160 85\nwait 0.5\nshot notice.png\nwait 2\nshot gone.png\n";
    int status = runPlayer(
        "", "--data '" + (folder_ / "data").string() + "' --script '" + write("notice.script", script).string() + "'",
        folder_ / "notice.log");
    const std::string log = readFile(folder_ / "notice.log");
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("host: showRankView"), std::string::npos) << log;
    eng::RgbaImage before = readShot("before.png"), notice = readShot("notice.png"), gone = readShot("gone.png");
    ASSERT_EQ(notice.height, 960);
    // The bar: the top 24 design pixels, 48 window pixels.
    EXPECT_LT(bandBrightness(notice, 4, 44), bandBrightness(before, 4, 44) * 0.5) << "no dark bar at the top";
    EXPECT_NEAR(bandBrightness(notice, 60, 900), bandBrightness(before, 60, 900), 2) << "below the bar unchanged";
    std::size_t bright = 0;  // the notice's letters
    for (int y = 8; y < 40; ++y)
        for (int x = 0; x < notice.width; ++x)
            if (notice.at(x, y)[0] > 180 && notice.at(x, y)[1] > 180 && notice.at(x, y)[2] > 180) ++bright;
    EXPECT_GT(bright, 100u) << "no text in the bar";
    EXPECT_NEAR(bandBrightness(gone, 4, 44), bandBrightness(before, 4, 44), 2) << "the notice stayed";
}

TEST_F(WindowPlayTest, BannerAndIconRequestsShowANoticeOnlyWhenEveryNoticeIsAsked)
{
    // The title asks for the house banner and hides the icons at launch.
    const std::string script = "wait 1\nshot launch.png\nwait 2.5\nshot later.png\n";
    const struct {
        const char* arguments;
        bool shown;
    } cases[] = {{"", false}, {"--notices all", true}};
    for (const auto& c : cases) {
        int status = runPlayer("",
                               std::string(c.arguments) + " --data '" + (folder_ / "data").string() + "' --script '" +
                                   write("launch.script", script).string() + "'",
                               folder_ / "launch.log");
        const std::string log = readFile(folder_ / "launch.log");
        ASSERT_EQ(status, 0) << log;
        EXPECT_NE(log.find("host: showMyBanner"), std::string::npos) << "every request is logged\n" << log;
        EXPECT_NE(log.find("host: hideIcon"), std::string::npos) << log;
        eng::RgbaImage launch = readShot("launch.png"), later = readShot("later.png");
        const bool bar = bandBrightness(launch, 4, 44) < bandBrightness(later, 4, 44) * 0.5;
        EXPECT_EQ(bar, c.shown) << "options: \"" << c.arguments << "\"";
    }
}

TEST_F(WindowPlayTest, SharingHandsTheSharePageToTheOpenerAndPlayGoesOn)
{
    // The title's share button; the stand-in opener does nothing, a missing one cannot run.
    const std::string page =
        "https://twitter.example/intent/tweet?text=%E3%80%90%E3%83%88%E3%83%96%E3%83%AA%E3%82%AF%E3%82%B9%E3%80%91"
        "%20%5BiOS%5Dhttps%3A%2F%2Fapps.apple.example%2Fapp%2Ftobrix%2Fid000000001%20%5BAndroid%5Dhttps%3A%2F%2F"
        "play.example%2Fstore%2Fapps%2Fdetails%3Fid%3Dorg.tobrix.app%20%23Tobrix%20";
    const std::string standIn = program("opener", "exit 0\n"), missing = (folder_ / "no-opener").string();
    const struct {
        std::string opener, says;
    } cases[] = {
        {standIn, "opener: " + standIn + " opens " + page},
        {missing, "opener: cannot run " + missing + " (No such file or directory); nothing opened " + page},
    };
    const std::string script =
        "wait 3\nshot before.png\ntap 280 200\nwait 0.5\nshot notice.png\nwait 2\nshot gone.png\n";
    for (const auto& c : cases) {
        int status = runPlayer("",
                               "--opener '" + c.opener + "' --data '" + (folder_ / "data").string() + "' --script '" +
                                   write("share.script", script).string() + "'",
                               folder_ / "share.log");
        const std::string log = readFile(folder_ / "share.log");
        ASSERT_EQ(status, 0) << log;
        const std::size_t asked = log.find("host: postMsg ");
        const std::size_t opened = log.find(c.says);
        ASSERT_NE(asked, std::string::npos) << log;
        ASSERT_NE(opened, std::string::npos) << c.opener << "\n" << log;
        EXPECT_LT(asked, opened);
        EXPECT_NE(log.find("script: shot gone.png"), std::string::npos) << "play went on\n" << log;
        eng::RgbaImage before = readShot("before.png"), notice = readShot("notice.png"), gone = readShot("gone.png");
        EXPECT_LT(bandBrightness(notice, 4, 44), bandBrightness(before, 4, 44) * 0.5) << "no notice for the share";
        EXPECT_NEAR(bandBrightness(gone, 4, 44), bandBrightness(before, 4, 44), 2) << "the notice stayed";
    }
}

TEST_F(WindowPlayTest, WithoutASizeTheWindowIsTheLargestHalfStepThatFitsTheScreen)
{
    // Xvfb has no panels: the whole screen is usable.
    const struct {
        const char* screen;
        int width, height;
        const char* says;
    } cases[] = {
        {"1024x768", 480, 720,
         "DesktopPlatform: window 480x720 (1.5 x the design size) at 268,4 in the usable screen area 1024x768 at 0,0"},
        {"1280x600", 320, 480,
         "DesktopPlatform: window 320x480 (1 x the design size) at 476,40 in the usable screen area 1280x600 at 0,0"},
        {"800x1000", 640, 960,
         "DesktopPlatform: window 640x960 (2 x the design size) at 76,0 in the usable screen area 800x1000 at 0,0"},
    };
    for (const auto& c : cases) {
        fs::remove(folder_ / "fit.png");
        int status = runPlayer("",
                               "--data '" + (folder_ / "data").string() + "' --script '" +
                                   write("fit.script", "frames 10\nshot fit.png\n").string() + "'",
                               folder_ / "fit.log", c.screen);
        const std::string log = readFile(folder_ / "fit.log");
        ASSERT_EQ(status, 0) << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << c.screen << "\n" << log;
        eng::RgbaImage shot = readShot("fit.png");
        EXPECT_EQ(shot.width, c.width) << c.screen;
        EXPECT_EQ(shot.height, c.height) << c.screen;
    }
}

TEST_F(WindowPlayTest, AWaitOfMoreThanTenMillionFramesIsToldAndSkipped)
{
    // As in tobrix-sim: the line is reported and skipped, the rest runs, the status is 1.
    const std::string script = "frames 2\nwait 1e12\ndrag 1 2 3 4 200000\nshot after.png\n";
    int status = runPlayer(
        "", "--data '" + (folder_ / "data").string() + "' --script '" + write("long.script", script).string() + "'",
        folder_ / "long.log");
    const std::string log = readFile(folder_ / "long.log");
    EXPECT_EQ(status, 1) << log;
    EXPECT_NE(log.find("script: line 2: wait: 1e+12 seconds are more than 10000000 frames of the step"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("script: line 3: drag: 200000 seconds are more than 10000000 frames of the step"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("script: shot after.png"), std::string::npos) << "the script did not go on\n" << log;
}

TEST_F(WindowPlayTest, SettingsAreKeptInTheUsersDataFolderAcrossRuns)
{
    // The sound switch on the title saves the settings; a second run finds
    // them (no fresh start) and, with the sound off, START clicks silently.
    const std::string toggle = write("toggle.script", "frames 10\ntap 42 205\nframes 10\n").string();
    const std::string start = write("start.script", "frames 10\ntap 160 138\nwait 1\n").string();
    const struct {
        std::string environment;
        fs::path settings;
    } cases[] = {
        {"XDG_DATA_HOME='" + (folder_ / "xdg").string() + "' HOME='" + (folder_ / "home1").string() + "'",
         folder_ / "xdg" / "tobrix" / "settings.json"},
        {"-u XDG_DATA_HOME HOME='" + (folder_ / "home2").string() + "'",
         folder_ / "home2" / ".local" / "share" / "tobrix" / "settings.json"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(runPlayer(c.environment, "--script '" + toggle + "'", folder_ / "toggle.log"), 0)
            << readFile(folder_ / "toggle.log");
        EXPECT_NE(readFile(folder_ / "toggle.log").find("sound: playEffect cmm_click.mp3"), std::string::npos)
            << "the switch clicks while the sound is still on";
        ASSERT_TRUE(fs::exists(c.settings)) << c.environment;
        EXPECT_NE(readFile(c.settings).find("app_data"), std::string::npos) << readFile(c.settings);

        ASSERT_EQ(runPlayer(c.environment, "--script '" + start + "'", folder_ / "start.log"), 0)
            << readFile(folder_ / "start.log");
        const std::string second = readFile(folder_ / "start.log");
        EXPECT_EQ(second.find("データが初期状態"), std::string::npos) << "the saved data was not found again\n"
                                                                      << second;
        EXPECT_NE(second.find("host: hideMyBanner"), std::string::npos) << "START was not taken\n" << second;
        EXPECT_EQ(second.find("sound: playEffect cmm_click.mp3"), std::string::npos)
            << c.environment << ": the second run did not keep the sound off\n"
            << second;
    }
}

TEST_F(WindowPlayTest, MissingResourcesAndBadScriptsAreToldClearly)
{
    const struct {
        std::string arguments;
        int status;
        const char* says;
    } cases[] = {
        {"--resources '" + (folder_ / "nowhere").string() + "'", 1, "no game resources in"},
        {"--size 12", 2, "--size: \"12\" is not WIDTHxHEIGHT"},
        {"--script '" + write("bad.script", "tap 1 2\njump\n").string() + "'", 2, "line 2: unknown command \"jump\""},
    };
    for (const auto& c : cases) {
        int status =
            runProgram("timeout 60 '" TOBRIX_EXE "' --data '" + (folder_ / "data").string() + "' " + c.arguments,
                       folder_ / "out.log");
        std::string out = readFile(folder_ / "out.log");
        EXPECT_EQ(status, c.status) << c.arguments << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.arguments << "\n" << out;
    }
}

TEST_F(WindowPlayTest, WithoutADisplayItPointsToTheHeadlessRunner)
{
    // `timeout`: a player that wrongly found a "display" would otherwise run on unseen.
    int status =
        runProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 '" TOBRIX_EXE "' --data '" +
                       (folder_ / "data").string() + "'",
                   folder_ / "out.log");
    std::string out = readFile(folder_ / "out.log");
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("tobrix-sim"), std::string::npos) << out;
}

}  // namespace
