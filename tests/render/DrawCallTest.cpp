// One draw call per run of quads that share a texture and blend mode: the
// renderer's count matches the texture changes along the draw order.
#include "RenderFixture.h"

#include "render/FramebufferReader.h"

#include <cctype>
#include <map>

namespace rendertest {
namespace {

// Turns strings of letters into rows of small sprites and compares the draw calls of a rendered
// frame with the number of texture runs in the string. The same letters feed both sides: runsOf
// counts runs without using the engine, while the parameterised test derives texture, position and
// visibility from them. Two further tests cover nested sprites and a frame that the Director draws
// itself. The fixture's render() has to run before its renderer or its draw call count is used.
struct BatchCase {
    const char* order;  // one letter per sprite in draw order: its texture; lower case: hidden
    // The first run counts too, so "A" is 1 and an empty order is 0.
    std::size_t texturesChanges;
};

// Texture runs counted from the visible letters, independently of the renderer.
std::size_t runsOf(const std::string& order)
{
    std::size_t runs = 0;
    // No letter equals 0, so the first visible one opens a run.
    char last = 0;
    for (char c : order) {
        // A hidden letter is skipped without changing last, so it does not end a run: "AbA" gives
        // 1, while "ABA" gives 3.
        if (c < 'A' || c > 'Z') continue;
        if (c != last) ++runs;
        last = c;
    }
    return runs;
}

class DrawCallTest : public RenderTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(DrawCallTest, DrawCallsEqualTextureChangesInDrawOrder)
{
    const BatchCase& c = GetParam();
    // Checks the hand-written number first, so a mistake in the table is not mistaken for a
    // batching error.
    ASSERT_EQ(runsOf(c.order), c.texturesChanges) << "table entry is inconsistent";
    const Rgba colours[] = {kRed, kGreen, kBlue, kWhite};
    std::map<char, eng::SpriteFrame*> frames;
    eng::Scene* scene = runNewScene();
    std::string order = c.order;
    for (std::size_t i = 0; i < order.size(); ++i) {
        char texture = static_cast<char>(std::toupper(static_cast<unsigned char>(order[i])));
        // Keyed by the upper-case letter, so repeats and hidden letters reuse one frame; a new
        // file for each sprite would break up the runs.
        if (!frames.count(texture)) {
            std::string path =
                writePng(std::string(1, texture) + ".png", 2, 2, std::vector<Rgba>(4, colours[(texture - 'A') % 4]));
            frames[texture] = frameOf(path);
        }
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frames[texture]);
        ASSERT_NE(sprite, nullptr);
        // Sprites are 2 wide and 6 apart, so they never overlap and each centre can be read back
        // on its own.
        sprite->setPosition(4.f + 6.f * i, 32);
        sprite->setVisible(order[i] == texture);
        scene->addChild(sprite);
    }
    eng::RgbaImage image = render();
    EXPECT_EQ(lastDrawCalls(), c.texturesChanges) << c.order;
    // The Director's draw list has to predict the same count that the renderer reports.
    EXPECT_EQ(eng::Director::instance().lastDrawList().drawCallCount(), c.texturesChanges) << c.order;
    // Every visible sprite still shows, in its own texture's colour.
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A hidden letter differs from its upper-case form and must leave the background black.
        Rgba expected = order[i] == static_cast<char>(std::toupper(static_cast<unsigned char>(order[i])))
                            ? colours[(order[i] - 'A') % 4]
                            : kBlack;
        EXPECT_TRUE(colourNear(pixel(image, 4 + 6 * static_cast<int>(i), 32), expected)) << c.order << " #" << i;
    }
}

// The order doubles as the test name; the empty one needs a substitute because GoogleTest rejects
// empty names.
INSTANTIATE_TEST_SUITE_P(Cases, DrawCallTest,
                         ::testing::Values(BatchCase{"A", 1}, BatchCase{"AAAA", 1}, BatchCase{"AB", 2},
                                           BatchCase{"ABA", 3}, BatchCase{"AABBA", 3}, BatchCase{"ABCABC", 6},
                                           BatchCase{"AbA", 1}, BatchCase{"AAbbBB", 2}, BatchCase{"", 0}),
                         [](const ::testing::TestParamInfo<BatchCase>& info) {
                             std::string name = info.param.order;
                             return name.empty() ? std::string("empty") : name;
                         });

TEST_F(RenderTest, NestedChildrenBatchAcrossParents)
{
    // Draw order walks into children: A, (A, A), B, (B) -> two runs.
    std::string a = writePng("a.png", 2, 2, std::vector<Rgba>(4, kRed));
    std::string b = writePng("b.png", 2, 2, std::vector<Rgba>(4, kBlue));
    eng::Scene* scene = runNewScene();
    eng::Sprite* first = eng::Sprite::createWithSpriteFrame(frameOf(a));
    first->setPosition(8, 8);
    first->addChild(eng::Sprite::createWithSpriteFrame(frameOf(a)));
    first->addChild(eng::Sprite::createWithSpriteFrame(frameOf(a)));
    scene->addChild(first);
    eng::Sprite* second = eng::Sprite::createWithSpriteFrame(frameOf(b));
    second->setPosition(20, 8);
    second->addChild(eng::Sprite::createWithSpriteFrame(frameOf(b)));
    scene->addChild(second);
    render();
    EXPECT_EQ(lastDrawCalls(), 2u);
}

TEST_F(RenderTest, DirectorFramesDrawThroughTheInstalledRenderer)
{
    std::string a = writePng("a.png", 2, 2, std::vector<Rgba>(4, kGreen));
    eng::Scene* scene = runNewScene();
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frameOf(a));
    sprite->setScale(8);
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    render();  // sets up the context and renderer
    eng::Director::instance().setRenderer(shots_.renderer());
    // Moved after the first render, so a picture left over from that frame cannot pass the check
    // at the new place.
    sprite->setPosition(16, 16);
    platform_->step(1);
    // Uninstalled before the assertions, since a failing ASSERT returns early and would leave the
    // Director holding the fixture's renderer.
    eng::Director::instance().setRenderer(nullptr);
    EXPECT_EQ(shots_.renderer()->lastDrawCalls(), 1u);
    eng::RgbaImage image;
    ASSERT_TRUE(eng::readFramebuffer(64, 64, image));
    EXPECT_TRUE(colourNear(pixel(image, 16, 16), kGreen)) << "the frame drew the moved sprite";
    EXPECT_TRUE(colourNear(pixel(image, 40, 40), kBlack)) << "not the old place";
}

}  // namespace
}  // namespace rendertest
