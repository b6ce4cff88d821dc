// tobrix-sim's `shot FILE` on every screen, with no display: title, mode
// select, how-to, a game, the pause overlay and the result screen.
#include "Files.h"
#include "RunProgram.h"
#include "TempFolder.h"
#include "render/PngImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

double meanBrightness(const eng::RgbaImage& image)
{
    double sum = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        sum += image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2];
    return sum / (3.0 * image.width * image.height);
}

double meanDifference(const eng::RgbaImage& a, const eng::RgbaImage& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(a.pixels[i] - b.pixels[i]);
    return sum / static_cast<double>(a.pixels.size());
}

// One tobrix-sim run of `script` with `options`, in a fresh folder that goes
// with the object; the run's settings stay in that folder too.
class SimRun {
public:
    SimRun(const std::string& options, const std::string& script)
    {
        if (!folder_.made()) return;
        folder_.write("run.script", script);
        const std::string command = "cd '" + folder_.path() + "' && '" TOBRIX_SIM_EXE "' " + options + " --data '" +
                                    (folder_ / "data").string() + "' run.script";
        status_ = testsupport::runProgram(command, folder_ / "sim.log");
        log_ = testsupport::readFile(folder_ / "sim.log");
    }
    bool succeeded() const { return folder_.made() && status_ == 0; }
    const std::string& log() const { return log_; }
    // The screenshot `name` decoded; false with `error` set when it cannot be.
    bool shot(const std::string& name, eng::RgbaImage& image, std::string& error) const
    {
        return eng::decodePng(testsupport::readFile(folder_ / name), image, error);
    }

private:
    testsupport::TempFolder folder_{"tobrix-simshots"};
    int status_ = -1;
    std::string log_;
};

TEST(SimScreens, EveryScreenIsWrittenAsAPng)
{
    const char* const script = "frames 10\nshot title.png\n"
                               "tap 160 138\nwait 1\nshot mode.png\n"
                               "tap 160 262\nwait 1\nshot howto.png\n"  // SHORT; the first game shows how to play
                               "tap 160 87\nwait 4\nshot game.png\n"
                               "tap 32 400\nwait 1\nshot pause.png\n"            // the pause button
                               "tap 80 36\nwait 1\nwait 62\nshot result.png\n";  // RESUME, then the minute runs out
    const SimRun run("--seed 7", script);
    ASSERT_TRUE(run.succeeded()) << run.log();

    const std::vector<std::string> screens = {"title", "mode", "howto", "game", "pause", "result"};
    std::vector<eng::RgbaImage> shots;
    for (const std::string& screen : screens) {
        eng::RgbaImage image;
        std::string error;
        ASSERT_TRUE(run.shot(screen + ".png", image, error)) << screen << ": " << error;
        EXPECT_EQ(image.width, 320) << screen;
        EXPECT_EQ(image.height, 480) << screen;
        EXPECT_GT(meanBrightness(image), 40) << screen << " is (nearly) black";
        shots.push_back(image);
    }
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_GT(meanDifference(shots[i - 1], shots[i]), 5) << screens[i] << " looks like " << screens[i - 1];
    // The pause overlay dims the game behind it.
    EXPECT_LT(meanBrightness(shots[4]), meanBrightness(shots[3]) - 10);
}

// Mean brightness of the column x over the whole image.
double columnBrightness(const eng::RgbaImage& image, int x)
{
    double sum = 0;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* p = image.at(x, y);
        sum += (p[0] + p[1] + p[2]) / 3.0;
    }
    return sum / image.height;
}

TEST(SimScreens, ShowAllLetterBoxesTheDesignArea)
{
    // An iPad frame of 768 x 1024 shows the 320 x 480 design area whole:
    // scaled 2.13 to 682.7 x 1024, centred, black bars of 42.7 pixels beside it.
    const SimRun run("--platform ipad", "frames 10\nshot title.png\ntap 160 138\nwait 1\nshot mode.png\n");
    ASSERT_TRUE(run.succeeded()) << run.log();
    for (const char* screen : {"title.png", "mode.png"}) {
        eng::RgbaImage image;
        std::string error;
        ASSERT_TRUE(run.shot(screen, image, error)) << screen << ": " << error;
        ASSERT_EQ(image.width, 768) << screen;
        ASSERT_EQ(image.height, 1024) << screen;
        for (int x : {0, 20, 41, 727, 747, 767})
            EXPECT_EQ(columnBrightness(image, x), 0) << screen << ": bar column " << x << " is not black";
        for (int x : {44, 384, 723})
            EXPECT_GT(columnBrightness(image, x), 40) << screen << ": column " << x << " of the design area";
    }
}

// Mean brightness of the row y over the whole width.
double rowBrightness(const eng::RgbaImage& image, int y)
{
    double sum = 0;
    for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* p = image.at(x, y);
        sum += (p[0] + p[1] + p[2]) / 3.0;
    }
    return sum / image.width;
}

TEST(SimScreens, TallPhoneScreensFillTheFrameToTheEdges)
{
    // A 640 x 1136 iPhone frame gives a 320 x 568 design area; every screen is
    // laid out around its centre (160, 284), and its background must reach the
    // top and bottom rows instead of leaving black bands.
    const char* const script = "frames 10\nshot title.png\n"
                               "tap 160 182\nwait 1\nshot mode.png\n"
                               "tap 160 306\nwait 1\nshot howto.png\n"  // SHORT; the first game shows how to play
                               "tap 160 131\nwait 4\nshot game.png\n"
                               "tap 32 488\nwait 1\nshot pause.png\n"            // the pause button
                               "tap 80 80\nwait 1\nwait 62\nshot result.png\n";  // RESUME, then the minute runs out
    const SimRun run("--seed 7 --platform iphone --frame 640x1136", script);
    ASSERT_TRUE(run.succeeded()) << run.log();
    const std::string& log = run.log();
    for (const char* step :
         {"ZVNGameMainLayer::startGame()", "ZVNGameMainLayer::pauseGame()", "ZVNGameMainLayer::stopGame()"})
        EXPECT_NE(log.find(step), std::string::npos) << "the taps missed their buttons: no " << step;

    for (const char* screen : {"title", "mode", "howto", "game", "pause", "result"}) {
        eng::RgbaImage image;
        std::string error;
        ASSERT_TRUE(run.shot(std::string(screen) + ".png", image, error)) << screen << ": " << error;
        ASSERT_EQ(image.width, 640) << screen;
        ASSERT_EQ(image.height, 1136) << screen;
        for (int y : {0, 40, 86, 1049, 1095, 1135})
            EXPECT_GT(rowBrightness(image, y), 8) << screen << ": row " << y << " is black";
    }
}

}  // namespace
