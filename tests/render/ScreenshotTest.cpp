// Offscreen screenshots as files, and what happens when something is missing.
#include "Files.h"
#include "RenderFixture.h"

#include "engine/FileUtils.h"

namespace rendertest {
namespace {

// A failed decode is recorded without ending the test. Callers therefore assert width and height
// before they index into the pixels.
eng::RgbaImage readPngFile(const std::string& path)
{
    eng::RgbaImage image;
    std::string error;
    EXPECT_TRUE(eng::decodePng(testsupport::readFile(path), image, error)) << path << ": " << error;
    return image;
}

TEST_F(RenderTest, ShotWritesTheFrameAsAPngTopRowFirst)
{
    useView(40, 60, 40, 60, eng::ResolutionPolicy::ExactFit);
    eng::Scene* scene = runNewScene();
    scene->addChild(solidSprite(kRed, 40, 10, {20, 55}));  // along the top
    scene->addChild(solidSprite(kBlue, 40, 10, {20, 5}));  // along the bottom
    std::string path = folder_.path() + "/shot.png";
    ASSERT_TRUE(shots_.shoot(path));

    eng::RgbaImage png = readPngFile(path);
    ASSERT_EQ(png.width, 40);
    ASSERT_EQ(png.height, 60);
    // Rows in the file count from the top, while the sprites were placed from the bottom. Row 2 is
    // height 57, inside the red strip at 50 to 60; row 57 is height 2, inside the blue strip at 0
    // to 10.
    const std::uint8_t* top = png.at(20, 2);
    const std::uint8_t* bottom = png.at(20, 57);
    EXPECT_TRUE(colourNear({top[0], top[1], top[2], top[3]}, kRed)) << "the file's first rows are the top";
    EXPECT_TRUE(colourNear({bottom[0], bottom[1], bottom[2], bottom[3]}, kBlue));
    EXPECT_EQ(top[3], 255) << "screenshots are opaque";
}

TEST_F(RenderTest, ShotFollowsTheFrameSizeWhenItChanges)
{
    eng::Scene* scene = runNewScene();
    scene->addChild(solidSprite(kGreen, 64, 64, {32, 32}));
    // The first shot puts the same screenshot object to work at 64 x 64, so the second one has to
    // cope with a changed size.
    ASSERT_TRUE(shots_.shoot(folder_.path() + "/small.png"));
    // ShowAll takes the smaller of 128 / 64 and 96 / 64, which is 1.5. The design area becomes 96
    // x 96, centred, with bars 16 pixels wide: x = 5 falls in the left bar and x = 64 in the
    // green.
    useView(128, 96, 64, 64, eng::ResolutionPolicy::ShowAll);
    ASSERT_TRUE(shots_.shoot(folder_.path() + "/large.png"));
    eng::RgbaImage large = readPngFile(folder_.path() + "/large.png");
    ASSERT_EQ(large.width, 128);
    ASSERT_EQ(large.height, 96);
    const std::uint8_t* bar = large.at(5, 48);
    const std::uint8_t* middle = large.at(64, 48);
    EXPECT_TRUE(colourNear({bar[0], bar[1], bar[2], 255}, kBlack)) << "letter-box bar";
    EXPECT_TRUE(colourNear({middle[0], middle[1], middle[2], 255}, kGreen));
}

TEST_F(RenderTest, ShotIntoAMissingFolderFailsWithALogLine)
{
    runNewScene()->addChild(solidSprite(kGreen, 8, 8, {32, 32}));
    EXPECT_FALSE(shots_.shoot(folder_.path() + "/no/such/folder/shot.png"));
    EXPECT_TRUE(platform_->logContains("no/such/folder/shot.png"));
}

TEST_F(RenderTest, UnloadableTextureIsLoggedOnceAndTheRestIsStillDrawn)
{
    // A file that exists (so the engine knows a size) but is no PNG.
    eng::Texture* texture = writeBrokenTexture();
    ASSERT_NE(texture, nullptr);
    eng::SpriteFrame* frame = frameOf(texture->path());
    eng::Scene* scene = runNewScene();
    eng::Sprite* bad = eng::Sprite::createWithSpriteFrame(frame);
    // Two texels scaled by 8 would cover 8 to 24 across and 24 to 40 up, clear of the blue sprite
    // that starts at x = 40.
    bad->setScale(8);
    bad->setPosition(16, 32);
    scene->addChild(bad);
    scene->addChild(solidSprite(kBlue, 16, 16, {48, 32}));

    eng::RgbaImage image = render();
    // The second frame meets the same broken texture again; one log line after both frames shows
    // that the failure is remembered.
    image = render();
    EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture"), 1u);
    EXPECT_TRUE(colourNear(pixel(image, 16, 32), kBlack)) << "nothing drawn for the broken texture";
    EXPECT_TRUE(colourNear(pixel(image, 48, 32), kBlue)) << "the next sprite still drawn";
    EXPECT_EQ(lastDrawCalls(), 1u) << "the broken texture's command is skipped";
}

}  // namespace
}  // namespace rendertest
