// tobrix-sim's `shot FILE` on every screen, with no display: title, mode
// select, how-to, a game, the pause overlay and the result screen.
#include "PngImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double meanBrightness(const eng::RgbaImage& image) {
    double sum = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        sum += image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2];
    return sum / (3.0 * image.width * image.height);
}

double meanDifference(const eng::RgbaImage& a, const eng::RgbaImage& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(a.pixels[i] - b.pixels[i]);
    return sum / static_cast<double>(a.pixels.size());
}

TEST(SimScreens, EveryScreenIsWrittenAsAPng) {
    char pattern[] = "/tmp/tobrix-simshots-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const char* const script =
        "frames 10\nshot title.png\n"
        "tap 160 138\nwait 1\nshot mode.png\n"
        "tap 160 262\nwait 1\nshot howto.png\n"  // SHORT; the first game shows how to play
        "tap 160 87\nwait 4\nshot game.png\n"
        "tap 32 400\nwait 1\nshot pause.png\n"   // the pause button
        "tap 80 36\nwait 1\nwait 62\nshot result.png\n";  // RESUME, then the minute runs out
    std::ofstream(folder / "screens.script") << script;
    const std::string command = "cd '" + folder.string() + "' && '" TOBRIX_SIM_EXE "' --seed 7 --data '" +
                                (folder / "data").string() + "' screens.script > sim.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(folder / "sim.log");

    const std::vector<std::string> screens = {"title", "mode", "howto", "game", "pause", "result"};
    std::vector<eng::RgbaImage> shots;
    for (const std::string& screen : screens) {
        eng::RgbaImage image;
        std::string error;
        ASSERT_TRUE(eng::decodePng(readFile(folder / (screen + ".png")), image, error)) << screen << ": " << error;
        EXPECT_EQ(image.width, 320) << screen;
        EXPECT_EQ(image.height, 480) << screen;
        EXPECT_GT(meanBrightness(image), 40) << screen << " is (nearly) black";
        shots.push_back(image);
    }
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_GT(meanDifference(shots[i - 1], shots[i]), 5) << screens[i] << " looks like " << screens[i - 1];
    // The pause overlay dims the game behind it.
    EXPECT_LT(meanBrightness(shots[4]), meanBrightness(shots[3]) - 10);
    fs::remove_all(folder);
}

}  // namespace
