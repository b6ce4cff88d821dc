// What sprites and progress timers draw: the frame's trimmed rectangle placed
// by its offset, texture coordinates of plain, rotated and flipped frames,
// tint and opacity, and the radial pie.
#include "DataTestEnv.h"

#include "engine/DrawList.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"

#include <cmath>

namespace {

using datatest::DataTest;
using eng::Point;
using eng::Size;
using eng::Vertex;

// One expected vertex: x and y in points with y upwards, u and v as fractions of the texture with
// v downwards from its top row. The upper edge of an upright quad therefore has the larger y and
// the smaller v.
struct Corner {
    float x, y, u, v;
};

class SpriteDrawTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The tests below divide pixel positions by 128 and 64 to get texture coordinates, and
        // pixel sizes by 2 to get points.
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("engine/sheets/packed.plist");  // 128 x 64, scale 2
    }
    eng::Sprite* sprite(const char* frame)
    {
        eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(frame);
        // A non-fatal check, because GoogleTest's ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Corners go bottom left, bottom right, top right, top left as seen on screen. The list must
    // hold exactly one quad, so a test that draws twice clears it in between. A failed size check
    // leaves only this helper, not the calling test.
    void expectCorners(const eng::DrawList& list, const Corner (&want)[4])
    {
        ASSERT_EQ(list.vertices().size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const Vertex& v = list.vertices()[static_cast<std::size_t>(i)];
            EXPECT_FLOAT_EQ(v.x, want[i].x) << "corner " << i;
            EXPECT_FLOAT_EQ(v.y, want[i].y) << "corner " << i;
            EXPECT_FLOAT_EQ(v.u, want[i].u) << "corner " << i;
            EXPECT_FLOAT_EQ(v.v, want[i].v) << "corner " << i;
        }
    }
    eng::DrawList list_;
};

TEST_F(SpriteDrawTest, ContentSizeIsTheUntrimmedSizeAndTheAnchorTheCentre)
{
    eng::Sprite* s = sprite("trim.png");
    // The source is 48 x 30 pixels, halved by the scale; the trimmed 40 x 20 does not show in the
    // content size.
    EXPECT_EQ(s->getContentSize(), Size(24, 15));
    EXPECT_EQ(s->getAnchorPoint(), Point(0.5f, 0.5f));
    eng::Sprite* empty = eng::Sprite::create();
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    EXPECT_EQ(empty->getDisplayFrame(), nullptr);
    // Drawing without a frame is allowed and adds no vertices.
    empty->draw(list_, eng::AffineTransform::identity(), 1.f);
    EXPECT_TRUE(list_.vertices().empty());
}

// trim.png: 40 x 20 pixels at (10, 4) in a 48 x 30 source, offset (2, -3), scale 2.
// In points: 20 x 10 in 24 x 15, centred 1 right and 1.5 down of the middle.
TEST_F(SpriteDrawTest, ATrimmedFrameSitsAtItsOffset)
{
    sprite("trim.png")->draw(list_, eng::AffineTransform::identity(), 1.f);
    // The far edges are start plus size: 10 + 40 = 50 and 4 + 20 = 24 pixels.
    const float u0 = 10.f / 128, u1 = 50.f / 128, vTop = 4.f / 64, vBottom = 24.f / 64;
    // The left edge is (24 - 20) / 2 + 1 = 3 and the bottom edge (15 - 10) / 2 - 1.5 = 1; adding
    // 20 x 10 gives 23 and 11.
    expectCorners(list_, {{3, 1, u0, vBottom}, {23, 1, u1, vBottom}, {23, 11, u1, vTop}, {3, 11, u0, vTop}});
    ASSERT_EQ(list_.commands().size(), 1u);
    EXPECT_EQ(list_.commands()[0].texture,
              eng::SpriteFrameCache::instance().spriteFrameByName("trim.png")->getTexture());
}

TEST_F(SpriteDrawTest, FlipsMirrorTheOffsetAndTheImage)
{
    const float u0 = 10.f / 128, u1 = 50.f / 128, vTop = 4.f / 64, vBottom = 24.f / 64;
    eng::Sprite* x = sprite("trim.png");
    x->setFlipX(true);
    x->draw(list_, eng::AffineTransform::identity(), 1.f);
    // The offset changes sign with the image: (24 - 20) / 2 - 1 = 1 on the left. The corner order
    // stays the same and only u0 and u1 trade places.
    expectCorners(list_, {{1, 1, u1, vBottom}, {21, 1, u0, vBottom}, {21, 11, u0, vTop}, {1, 11, u1, vTop}});

    list_.clear();
    eng::Sprite* y = sprite("trim.png");
    y->setFlipY(true);
    y->draw(list_, eng::AffineTransform::identity(), 1.f);
    // Likewise upwards: (15 - 10) / 2 + 1.5 = 4 at the bottom, with the two v values exchanged and
    // x as in the unflipped frame.
    expectCorners(list_, {{3, 4, u0, vTop}, {23, 4, u1, vTop}, {23, 14, u1, vBottom}, {3, 14, u0, vBottom}});
}

// turned.png: upright 30 x 50 pixels stored turned clockwise as 50 x 30 at (60, 2).
// The upright top-left corner is the stored region's top-right.
TEST_F(SpriteDrawTest, ARotatedFrameTakesTheTurnedTextureRegion)
{
    sprite("turned.png")->draw(list_, eng::AffineTransform::identity(), 1.f);
    // The stored region is 50 wide and 30 high, so the sides are swapped against the upright size:
    // 60 + 50 = 110 and 2 + 30 = 32.
    const float left = 60.f / 128, right = 110.f / 128, top = 2.f / 64, bottom = 32.f / 64;
    // Along the upright bottom edge u stays at the left while v runs from top to bottom, so the
    // image is turned by the coordinates alone. The quad itself is the upright 15 x 25 points.
    expectCorners(list_, {{0, 0, left, top}, {15, 0, left, bottom}, {15, 25, right, bottom}, {0, 25, right, top}});
}

TEST_F(SpriteDrawTest, WorldTransformTintAndOpacityReachTheVertices)
{
    eng::Sprite* s = sprite("turned.png");
    s->setColor({10, 20, 30});
    s->setOpacity(128);
    eng::AffineTransform world;
    world.tx = 100;
    world.ty = 50;
    world.a = world.d = 2;
    s->draw(list_, world, 0.5f);
    ASSERT_EQ(list_.vertices().size(), 4u);
    // Vertex 2 is the upper right corner, (15, 25) before the transform: 15 * 2 + 100 = 130 and 25
    // * 2 + 50 = 100.
    const Vertex& topRight = list_.vertices()[2];
    EXPECT_FLOAT_EQ(topRight.x, 130);
    EXPECT_FLOAT_EQ(topRight.y, 100);
    for (const Vertex& v : list_.vertices()) {
        // Colour reaches the vertex as set, not multiplied by the alpha.
        EXPECT_EQ(v.r, 10);
        EXPECT_EQ(v.g, 20);
        EXPECT_EQ(v.b, 30);
        EXPECT_EQ(v.a, 64) << "128/255 of half the inherited alpha";
    }
}

TEST_F(SpriteDrawTest, ChangingTheFrameChangesSizeAndQuad)
{
    eng::Sprite* s = sprite("trim.png");
    eng::SpriteFrame* turned = eng::SpriteFrameCache::instance().spriteFrameByName("turned.png");
    s->setDisplayFrame(turned);
    EXPECT_TRUE(s->isFrameDisplayed(turned));
    EXPECT_EQ(s->getContentSize(), Size(15, 25));
    s->setDisplayFrame(nullptr);
    // Removing the frame drops the quad but not the measurements taken from the last one.
    EXPECT_EQ(s->getContentSize(), Size(15, 25)) << "no frame keeps the size";
    s->draw(list_, eng::AffineTransform::identity(), 1.f);
    EXPECT_TRUE(list_.vertices().empty());
}

// A vertex alpha of 0 changes no pixel: such a sprite adds nothing, and so
// does not split the run of the sprites around it into two draw calls.
TEST_F(SpriteDrawTest, AFullyTransparentSpriteAddsNoQuad)
{
    // The expected count is 0 or 1 quads for a product of the sprite's own opacity and the alpha
    // it inherits.
    struct Case {
        std::uint8_t opacity;
        float inheritedAlpha;
        std::size_t quads;
    };
    // Either factor being zero is enough to skip the quad. Opacity 1 at full inherited alpha is
    // the faintest that must still be drawn.
    for (const Case& c : {Case{0, 1.f, 0}, Case{255, 0.f, 0}, Case{1, 1.f, 1}, Case{255, 1.f, 1}}) {
        SCOPED_TRACE(testing::Message() << "opacity " << int{c.opacity} << ", alpha " << c.inheritedAlpha);
        list_.clear();
        eng::Sprite* s = sprite("trim.png");
        s->setOpacity(c.opacity);
        s->draw(list_, eng::AffineTransform::identity(), c.inheritedAlpha);
        EXPECT_EQ(list_.vertices().size(), 4 * c.quads);
    }

    list_.clear();
    // A second texture is essential here: a faded sprite from the same sheet would merge with its
    // neighbours and prove nothing.
    eng::Texture* other = eng::TextureCache::instance().textureForFile("engine/sheets/legacy.png");
    eng::Sprite* faded = eng::Sprite::createWithSpriteFrame(
        eng::SpriteFrame::create(other, eng::Rect(0, 0, 8, 8), false, {0, 0}, {8, 8}, 1));
    faded->setOpacity(0);
    sprite("trim.png")->draw(list_, eng::AffineTransform::identity(), 1.f);
    faded->draw(list_, eng::AffineTransform::identity(), 1.f);
    sprite("turned.png")->draw(list_, eng::AffineTransform::identity(), 1.f);
    // If the faded sprite added a quad, the runs would be sheet, other texture, sheet: three
    // calls.
    EXPECT_EQ(list_.drawCallCount(), 1u) << "one sheet on both sides of a faded sprite of another texture";
}

// --- ProgressTimer ------------------------------------------------------------

class ProgressTimerTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        eng::Texture* texture = eng::TextureCache::instance().textureForFile("engine/sheets/legacy.png");  // 64 x 32
        // Untrimmed, at the texture's top left corner and with scale 1, so points equal pixels:
        // the quad spans 0 to 20 and its centre is (10, 10).
        frame_ = eng::SpriteFrame::create(texture, eng::Rect(0, 0, 20, 20), false, {0, 0}, {20, 20}, 1);
        timer_ = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrame(frame_));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences a
        // null timer.
        ASSERT_NE(timer_, nullptr);
    }
    // Clears the list first, so repeated calls do not add up. The last drawing stays in list_,
    // where callers go on to check its indices and texture coordinates.
    std::vector<Point> drawnPoints()
    {
        list_.clear();
        timer_->draw(list_, eng::AffineTransform::identity(), 1.f);
        std::vector<Point> points;
        for (const Vertex& v : list_.vertices()) points.push_back({v.x, v.y});
        return points;
    }
    eng::SpriteFrame* frame_ = nullptr;
    eng::ProgressTimer* timer_ = nullptr;
    eng::DrawList list_;
};

TEST_F(ProgressTimerTest, PercentageIsClampedAndStartsEmpty)
{
    EXPECT_FLOAT_EQ(timer_->getPercentage(), 0);
    EXPECT_TRUE(drawnPoints().empty());
    // The last two entries go from full back to zero, so the clamping must not stick at either
    // end.
    const float cases[][2] = {{-5, 0}, {42, 42}, {150, 100}, {100, 100}, {0, 0}};
    for (const auto& c : cases) {
        timer_->setPercentage(c[0]);
        EXPECT_FLOAT_EQ(timer_->getPercentage(), c[1]) << c[0];
    }
    EXPECT_EQ(timer_->getContentSize(), Size(20, 20));
    EXPECT_EQ(timer_->getAnchorPoint(), Point(0.5f, 0.5f));
}

// One percent is 3.6 degrees, so the corners are passed at 12.5, 37.5, 62.5 and 87.5 percent.
struct PieCase {
    float percentage;
    std::vector<Point> points;  // centre, twelve o'clock, passed corners, end
};

TEST_F(ProgressTimerTest, RadialFanStartsAtTwelveAndTurnsClockwise)
{
    // An end that falls exactly on a corner is listed once: 12.5 percent is 45 degrees and gives
    // three points, not four. At 100 percent the end repeats the twelve o'clock point, which
    // closes the fan.
    const PieCase cases[] = {
        {12.5f, {{10, 10}, {10, 20}, {20, 20}}},
        {25, {{10, 10}, {10, 20}, {20, 20}, {20, 10}}},
        {50, {{10, 10}, {10, 20}, {20, 20}, {20, 0}, {10, 0}}},
        {62.5f, {{10, 10}, {10, 20}, {20, 20}, {20, 0}, {0, 0}}},
        {100, {{10, 10}, {10, 20}, {20, 20}, {20, 0}, {0, 0}, {0, 20}, {10, 20}}},
    };
    for (const PieCase& c : cases) {
        SCOPED_TRACE(c.percentage);
        timer_->setPercentage(c.percentage);
        std::vector<Point> got = drawnPoints();
        // Must come before the loop, which indexes both lists by the drawn count.
        ASSERT_EQ(got.size(), c.points.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.points[i].x, 1e-4) << "vertex " << i;
            EXPECT_NEAR(got[i].y, c.points[i].y, 1e-4) << "vertex " << i;
        }
        // The centre is shared by all triangles, so the full pie's 7 vertices make 5 triangles and
        // 15 indices.
        EXPECT_EQ(list_.indices().size(), (got.size() - 2) * 3) << "one triangle per fan edge";
    }
}

TEST_F(ProgressTimerTest, FanEndFollowsTheAngleAndUvsFollowThePosition)
{
    timer_->setPercentage(10);  // 36 degrees past twelve, on the top edge
    std::vector<Point> got = drawnPoints();
    ASSERT_EQ(got.size(), 3u);
    // Below 45 degrees the end slides along the top edge, 10 points above the centre: 10 + 10 *
    // tan(36 degrees) is about 17.27.
    EXPECT_NEAR(got[2].x, 10 + 10 * std::tan(36 * 3.14159265 / 180), 1e-4);
    EXPECT_NEAR(got[2].y, 20, 1e-4);
    const Vertex& centre = list_.vertices()[0];
    // Texture coordinates come from the position within the frame, so the image is cut by the pie
    // and not stretched into it.
    EXPECT_FLOAT_EQ(centre.u, 10.f / 64);
    EXPECT_FLOAT_EQ(centre.v, 10.f / 32);
    const Vertex& top = list_.vertices()[1];
    EXPECT_FLOAT_EQ(top.u, 10.f / 64);
    EXPECT_FLOAT_EQ(top.v, 0) << "the frame's top edge is the texture's row 0";
}

TEST_F(ProgressTimerTest, DrawsWithTheInnerSpriteTint)
{
    timer_->setColor({200, 100, 50});
    timer_->setOpacity(51);
    // The timer keeps no separate tint as far as drawing goes: what is set on it must arrive at
    // the sprite inside.
    EXPECT_EQ(timer_->getSprite()->getColor(), eng::Color3B(200, 100, 50));
    // A new timer stands at 0 percent and draws nothing, so it needs some value for the loop below
    // to have vertices to check.
    timer_->setPercentage(30);
    timer_->draw(list_, eng::AffineTransform::identity(), 1.f);
    ASSERT_FALSE(list_.vertices().empty());
    for (const Vertex& v : list_.vertices()) {
        EXPECT_EQ(v.r, 200);
        EXPECT_EQ(v.g, 100);
        EXPECT_EQ(v.b, 50);
        EXPECT_EQ(v.a, 51);
    }
    ASSERT_EQ(list_.commands().size(), 1u);
    EXPECT_EQ(list_.commands()[0].texture, frame_->getTexture());
}

TEST_F(ProgressTimerTest, AFadedOutTimerAddsNothing)
{
    timer_->setPercentage(60);
    timer_->setOpacity(0);
    EXPECT_TRUE(drawnPoints().empty());
    timer_->setOpacity(255);
    // The percentage survives the fade, so restoring the opacity alone brings the pie back.
    EXPECT_FALSE(drawnPoints().empty());
}

TEST_F(ProgressTimerTest, BarGrowsFromTheLeft)
{
    timer_->setType(eng::ProgressTimer::Type::Bar);
    timer_->setPercentage(25);
    std::vector<Point> got = drawnPoints();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], Point(0, 0));
    // A quarter of the 20 point width is 5, at full height. The order is again bottom left, bottom
    // right, top right, top left.
    EXPECT_EQ(got[1], Point(5, 0));
    EXPECT_EQ(got[2], Point(5, 20));
    EXPECT_EQ(got[3], Point(0, 20));
    // The right edge samples pixel 5 and not 20: the bar uncovers the image instead of squeezing
    // it.
    EXPECT_FLOAT_EQ(list_.vertices()[1].u, 5.f / 64);
}

}  // namespace
