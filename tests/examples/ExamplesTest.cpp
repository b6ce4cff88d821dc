// Each example program runs headless and writes its last frame; the picture
// shows what the example says: the treat where its action or the drag left
// it, the labels where they were placed, in their colours.
#include "Files.h"
#include "RunProgram.h"
#include "TempFolder.h"
#include "render/PngImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The box around every pixel that is not the black background, in window
// pixels with the origin at the bottom left, as the examples place things.
struct LitBox {
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    bool empty() const { return right < 0; }
    float centreX() const { return (left + right) / 2.f; }
    float centreY() const { return (bottom + top) / 2.f; }
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
};

bool isLit(const std::uint8_t* p) { return std::max({p[0], p[1], p[2]}) > 12; }

// The lit pixels of the rows bottom <= y < top (y from the bottom).
LitBox litBox(const eng::RgbaImage& image, int bottom, int top)
{
    LitBox box;
    for (int y = std::max(bottom, 0); y < std::min(top, image.height); ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!isLit(image.at(x, image.height - 1 - y))) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
    }
    return box;
}

// Whether a pixel of those rows is within 24 of the colour in every channel.
bool hasPixelNear(const eng::RgbaImage& image, int bottom, int top, int r, int g, int b)
{
    for (int y = bottom; y < top; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, image.height - 1 - y);
            if (std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24) return true;
        }
    }
    return false;
}

// Runs the example into a fresh folder; its picture decoded, or a failure.
::testing::AssertionResult runExample(const char* program, eng::RgbaImage& image)
{
    const testsupport::TempFolder folder("tobrix-example");
    if (!folder.made()) return ::testing::AssertionFailure() << "no temporary folder";
    const std::string picture = (folder / "out.png").string();
    const int status = testsupport::runProgram(std::string("'") + program + "' '" + picture + "'", folder / "log");
    if (status != 0)
        return ::testing::AssertionFailure() << program << " exited with " << status << ":\n"
                                             << testsupport::readFile(folder / "log");
    std::string error;
    if (!eng::decodePng(testsupport::readFile(picture), image, error))
        return ::testing::AssertionFailure() << program << " wrote no picture: " << error;
    return ::testing::AssertionSuccess();
}

TEST(Examples, TheSpriteEndsWhereItsActionsTookIt)
{
    eng::RgbaImage image;
    ASSERT_TRUE(runExample(EXAMPLE_SPRITE_ACTION, image));
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 480);
    const LitBox treat = litBox(image, 0, 480);
    ASSERT_FALSE(treat.empty()) << "nothing drawn";
    EXPECT_NEAR(treat.centreX(), 240, 4) << "the move ends at x 240, the start at 80 is empty";
    EXPECT_NEAR(treat.centreY(), 240, 4);
    EXPECT_GT(treat.height(), treat.width()) << "the wide treat is turned a quarter turn";
}

TEST(Examples, TheDraggedSpriteFollowsTheFingerToWhereItLifted)
{
    eng::RgbaImage image;
    ASSERT_TRUE(runExample(EXAMPLE_TOUCH_DRAG, image));
    const LitBox treat = litBox(image, 0, 480);
    ASSERT_FALSE(treat.empty()) << "nothing drawn";
    EXPECT_NEAR(treat.centreX(), 160, 4);
    EXPECT_NEAR(treat.centreY(), 380, 4) << "the finger lifted at (160, 380)";
    EXPECT_GT(treat.width(), treat.height()) << "dragging moves the treat, it does not turn it";
}

TEST(Examples, BothLabelsStandCentredInTheirColours)
{
    eng::RgbaImage image;
    ASSERT_TRUE(runExample(EXAMPLE_LABEL, image));
    const struct {
        const char* label;
        int bottom, top;  // the band of rows it lies in
        float centreY;
        int r, g, b;  // a colour its glyphs show
    } cases[] = {
        {"the title", 260, 340, 300, 255, 255, 255},
        {"the counter", 170, 230, 200, 255, 200, 0},
    };
    for (const auto& c : cases) {
        const LitBox box = litBox(image, c.bottom, c.top);
        ASSERT_FALSE(box.empty()) << c.label << " is not drawn";
        EXPECT_NEAR(box.centreX(), 160, 4) << c.label;
        EXPECT_NEAR(box.centreY(), c.centreY, 4) << c.label;
        EXPECT_TRUE(hasPixelNear(image, c.bottom, c.top, c.r, c.g, c.b)) << c.label << " lacks its colour";
    }
    EXPECT_TRUE(litBox(image, 0, 170).empty()) << "nothing below the counter";
    EXPECT_TRUE(litBox(image, 340, 480).empty()) << "nothing above the title";
}

}  // namespace
