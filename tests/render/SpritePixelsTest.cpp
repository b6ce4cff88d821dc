// Sprites drawn by the real renderer: colour, tint and opacity, visibility,
// z-order, orientation of frames (flips, rotated storage) and the radial
// progress sprite.
#include "RenderFixture.h"

#include <cctype>

namespace rendertest {
namespace {

using eng::Point;

// GoogleTest accepts only letters, digits and underscores in parameter names, so "opaque red"
// becomes "opaque_red". Names within one suite must still differ after this replacement. The cast
// to unsigned char is needed because isalnum is undefined for negative values.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// The expected colour is the texel times tint times opacity, plus the background times one minus
// the resulting alpha. Because the texel is premultiplied, its colour is not multiplied by its own
// alpha again.
struct TintCase {
    const char* name;
    Rgba texture;  // premultiplied texel
    eng::Color3B tint;
    std::uint8_t opacity;
    Rgba background;
    Rgba expected;
};

class SpriteColourTest : public RenderTest, public ::testing::WithParamInterface<TintCase> {};

// The background sprite fills the whole 64 x 64 frame, so the blend has a known colour beneath it.
// The tested sprite covers 22 to 42 on both axes: (32, 32) is its centre, and (5, 5) shows that
// the background around it is left alone.
TEST_P(SpriteColourTest, CentrePixelComposesTextureTintAndOpacity)
{
    const TintCase& c = GetParam();
    eng::Scene* scene = runNewScene();
    scene->addChild(solidSprite(c.background, 64, 64, {32, 32}));
    eng::Sprite* sprite = solidSprite(c.texture, 20, 20, {32, 32});
    sprite->setColor(c.tint);
    sprite->setOpacity(c.opacity);
    scene->addChild(sprite);
    eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 32, 32), c.expected)) << c.name;
    EXPECT_TRUE(colourNear(pixel(image, 5, 5), c.background)) << c.name << ": outside the sprite";
}

// Worked through for tint and opacity together: white tinted red at opacity 64 gives (64, 0, 0)
// with alpha 64. The white behind keeps 191 of 255 per channel, so the sum is (255, 191, 191). Red
// at opacity 128 over blue adds 128 red and leaves 127 blue.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteColourTest,
    ::testing::Values(TintCase{"opaque red", kRed, {255, 255, 255}, 255, kBlack, kRed},
                      TintCase{"white tinted green", kWhite, {0, 255, 0}, 255, kBlack, kGreen},
                      TintCase{"white tinted grey", kWhite, {128, 128, 128}, 255, kBlack, {128, 128, 128, 255}},
                      // Opacity scales the colour too: white at half opacity over black is grey, not white.
                      TintCase{
                          "white half opacity over black", kWhite, {255, 255, 255}, 128, kBlack, {128, 128, 128, 255}},
                      TintCase{"red half opacity over blue", kRed, {255, 255, 255}, 128, kBlue, {128, 0, 127, 255}},
                      TintCase{"tint and opacity together", kWhite, {255, 0, 0}, 64, kWhite, {255, 191, 191, 255}},
                      // A half-transparent premultiplied texel keeps half of what lies behind.
                      TintCase{"premultiplied half texel over white",
                               {0, 0, 128, 128},
                               {255, 255, 255},
                               255,
                               kWhite,
                               {127, 127, 255, 255}}),
    caseName<TintCase>);

// Covers three ways for a sprite to stay unseen: its own visible flag, the flag of its parent, and
// zero opacity. The red sprite is the control, without which a frame that failed to draw anything
// would satisfy the black checks.
TEST_F(RenderTest, HiddenNodesAndTheirChildrenAreNotDrawn)
{
    eng::Scene* scene = runNewScene();
    scene->addChild(solidSprite(kRed, 10, 10, {10, 10}));
    eng::Sprite* hidden = solidSprite(kGreen, 10, 10, {30, 10});
    hidden->setVisible(false);
    scene->addChild(hidden);
    eng::Node* hiddenParent = eng::Node::create();
    // Only the parent is hidden; the blue child keeps its own flag, so drawing must stop at the
    // parent and not go on into its children.
    hiddenParent->setVisible(false);
    hiddenParent->addChild(solidSprite(kBlue, 10, 10, {50, 10}));
    scene->addChild(hiddenParent);
    eng::Sprite* transparent = solidSprite(kWhite, 10, 10, {10, 40});
    // This sprite stays visible. With premultiplied blending, opacity 0 adds no colour and keeps
    // the whole background.
    transparent->setOpacity(0);
    scene->addChild(transparent);

    eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 10, 10), kRed));
    EXPECT_TRUE(colourNear(pixel(image, 30, 10), kBlack)) << "invisible sprite drawn";
    EXPECT_TRUE(colourNear(pixel(image, 50, 10), kBlack)) << "child of an invisible node drawn";
    EXPECT_TRUE(colourNear(pixel(image, 10, 40), kBlack)) << "fully transparent sprite left a mark";

    // The same scene is drawn again after the change, so visibility has to be looked up anew for
    // the later frame.
    hidden->setVisible(true);
    image = render();
    EXPECT_TRUE(colourNear(pixel(image, 30, 10), kGreen)) << "shown again";
}

struct StackCase {
    const char* name;
    int firstZ, secondZ;  // the first sprite is red, the second blue; both cover the centre
    Rgba onTop;
};

class ZOrderTest : public RenderTest, public ::testing::WithParamInterface<StackCase> {};

// Red covers 10 to 40 across and blue 24 to 54, so they overlap from 24 to 40. The centre at 32
// shows which one is in front, while 13 belongs to red alone and 51 to blue alone. Those two outer
// checks make sure that the loser was covered and not left out.
TEST_P(ZOrderTest, HigherZOrderDrawsInFrontAndEqualOnesInInsertionOrder)
{
    const StackCase& c = GetParam();
    eng::Scene* scene = runNewScene();
    scene->addChild(solidSprite(kRed, 30, 30, {25, 32}), c.firstZ);
    scene->addChild(solidSprite(kBlue, 30, 30, {39, 32}), c.secondZ);
    eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 32, 32), c.onTop)) << c.name;
    EXPECT_TRUE(colourNear(pixel(image, 13, 32), kRed)) << c.name << ": red's own part";
    EXPECT_TRUE(colourNear(pixel(image, 51, 32), kBlue)) << c.name << ": blue's own part";
}

// Red is added first in each case. Equal orders let the later blue win, while 0 against -5 puts
// blue behind although it was added later.
INSTANTIATE_TEST_SUITE_P(Cases, ZOrderTest,
                         ::testing::Values(StackCase{"equal, later on top", 0, 0, kBlue},
                                           StackCase{"first higher", 1, 0, kRed},
                                           StackCase{"second higher", -1, 2, kBlue},
                                           StackCase{"negative below zero", 0, -5, kRed}),
                         caseName<StackCase>);

// Both sprites cover the same area, so the centre pixel depends on order alone. Red is added first
// but with the higher order, and so starts in front.
TEST_F(RenderTest, ReorderingAChildBringsItToItsNewPlace)
{
    eng::Scene* scene = runNewScene();
    eng::Sprite* red = solidSprite(kRed, 30, 30, {32, 32});
    scene->addChild(red, 1);
    scene->addChild(solidSprite(kBlue, 30, 30, {32, 32}), 0);
    EXPECT_TRUE(colourNear(pixel(render(), 32, 32), kRed));
    // One frame has already been drawn in the old order, so this also checks that the new order
    // takes effect in a scene that was drawn before.
    scene->reorderChild(red, -1);
    EXPECT_TRUE(colourNear(pixel(render(), 32, 32), kBlue));
}

// A 2 x 2 texture with a different colour in each corner, shown 40 points
// wide, tells where each part of the image lands on screen.
struct OrientationCase {
    // The four colours are what the screen should show after storage and flips, not the order of
    // the texels in the file.
    const char* name;
    bool rotatedStorage;
    bool flipX, flipY;
    Rgba topLeft, topRight, bottomLeft, bottomRight;
};

class FrameOrientationTest : public RenderTest, public ::testing::WithParamInterface<OrientationCase> {};

// Scaled by 20, the sprite covers 12 to 52, and each texel fills a 20 point quarter of it. The
// samples at 18 and 46 lie well away from the seams at 32, where filtering could mix neighbouring
// colours.
TEST_P(FrameOrientationTest, ImageCornersLandWhereTheFrameSays)
{
    const OrientationCase& c = GetParam();
    // Upright image: red green / blue white. Rotated storage holds it turned
    // 90 degrees clockwise: blue red / white green.
    std::vector<Rgba> texels = c.rotatedStorage ? std::vector<Rgba>{kBlue, kRed, kWhite, kGreen}
                                                : std::vector<Rgba>{kRed, kGreen, kBlue, kWhite};
    std::string path = writePng("corners.png", 2, 2, texels);
    eng::Texture* texture = eng::TextureCache::instance().textureForFile(path);
    ASSERT_NE(texture, nullptr);
    // The rect is square, so it is the same whichever way round a rotated frame gives its width
    // and height; these cases check the turning of the image only.
    eng::SpriteFrame* frame =
        eng::SpriteFrame::create(texture, eng::Rect(0, 0, 2, 2), c.rotatedStorage, {0, 0}, {2, 2}, 1.f);
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(20);
    sprite->setPosition(32, 32);
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    runNewScene()->addChild(sprite);

    eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 18, 46), c.topLeft)) << c.name << ": top left";
    EXPECT_TRUE(colourNear(pixel(image, 46, 46), c.topRight)) << c.name << ": top right";
    EXPECT_TRUE(colourNear(pixel(image, 18, 18), c.bottomLeft)) << c.name << ": bottom left";
    EXPECT_TRUE(colourNear(pixel(image, 46, 18), c.bottomRight)) << c.name << ": bottom right";
}

// Rotated storage must not show on screen, so "rotated" expects the same corners as "upright".
// Flips act on the upright image: flip x swaps left and right, turning red green over blue white
// into green red over white blue, with or without rotation.
INSTANTIATE_TEST_SUITE_P(Cases, FrameOrientationTest,
                         ::testing::Values(OrientationCase{"upright", false, false, false, kRed, kGreen, kBlue, kWhite},
                                           OrientationCase{"flip x", false, true, false, kGreen, kRed, kWhite, kBlue},
                                           OrientationCase{"flip y", false, false, true, kBlue, kWhite, kRed, kGreen},
                                           OrientationCase{"flip both", false, true, true, kWhite, kBlue, kGreen, kRed},
                                           OrientationCase{"rotated", true, false, false, kRed, kGreen, kBlue, kWhite},
                                           OrientationCase{"rotated flip x", true, true, false, kGreen, kRed, kWhite,
                                                           kBlue}),
                         caseName<OrientationCase>);

TEST_F(RenderTest, TrimmedFrameIsPlacedByItsOffsetInsideItsOriginalSize)
{
    // A 2 x 2 red texel block trimmed out of a 4 x 4 source, its centre one
    // point right of and one point above the source's centre.
    std::string path = writePng("trimmed.png", 2, 2, std::vector<Rgba>(4, kRed));
    eng::Texture* texture = eng::TextureCache::instance().textureForFile(path);
    ASSERT_NE(texture, nullptr);
    // The source's centre is (2, 2), and the offset moves the block's centre to (3, 3), so it
    // covers 2 to 4 of the source. Scaled by 10 from 12, that is 32 to 52 on screen. If the offset
    // were ignored the block would cover 22 to 42, and the sample at 47 would be black.
    eng::SpriteFrame* frame = eng::SpriteFrame::create(texture, eng::Rect(0, 0, 2, 2), false, {1, 1}, {4, 4}, 1.f);
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(10);  // the source covers 12..52 on both axes
    sprite->setPosition(32, 32);
    runNewScene()->addChild(sprite);

    eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 47, 47), kRed)) << "trimmed image in the upper right quarter";
    EXPECT_TRUE(colourNear(pixel(image, 17, 17), kBlack)) << "trimmed-away part stays empty";
    EXPECT_TRUE(colourNear(pixel(image, 17, 47), kBlack));
}

// The sweep runs clockwise from twelve o'clock: upper right, lower right, lower left, upper left.
// At 25 and 75 percent its edge lies on the border between two quarters, so the samples, 12 points
// from the centre on both axes, are far from the edge.
TEST_F(RenderTest, RadialProgressShowsOnlyTheSweptPart)
{
    eng::Scene* scene = runNewScene();
    eng::Sprite* inner = solidSprite(kGreen, 4, 4, {0, 0});
    inner->setScale(1);
    eng::ProgressTimer* timer = eng::ProgressTimer::create(inner);
    ASSERT_NE(timer, nullptr);
    timer->setScale(12);  // 48 x 48 centred
    timer->setPosition(32, 32);
    timer->setPercentage(25);  // twelve to three o'clock
    scene->addChild(timer);

    eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 44, 44), kGreen)) << "upper right quarter swept";
    EXPECT_TRUE(colourNear(pixel(image, 20, 44), kBlack)) << "upper left not yet";
    EXPECT_TRUE(colourNear(pixel(image, 44, 20), kBlack)) << "lower right not yet";

    // The timer in the running scene is changed in place, so the next frame must rebuild the swept
    // shape from the new percentage.
    timer->setPercentage(75);
    image = render();
    EXPECT_TRUE(colourNear(pixel(image, 44, 20), kGreen)) << "lower right swept at 75%";
    EXPECT_TRUE(colourNear(pixel(image, 20, 20), kGreen)) << "lower left swept at 75%";
    EXPECT_TRUE(colourNear(pixel(image, 20, 44), kBlack)) << "upper left still empty at 75%";
}

}  // namespace
}  // namespace rendertest
