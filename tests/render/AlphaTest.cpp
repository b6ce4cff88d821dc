// Premultiplied alpha from file to screen: textures that say they are
// straight are premultiplied on load, premultiplied ones are kept, soft
// edges blend without dark fringes, and additive quads add.
#include "RenderFixture.h"

#include "render/FramebufferReader.h"

namespace rendertest {
namespace {

struct AlphaCase {
    const char* name;
    eng::PngAlpha stated;
    bool unstatedIsPremultiplied;
    Rgba texel;
    Rgba overBlack;
};

class TextureAlphaTest : public RenderTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(TextureAlphaTest, HalfTransparentWhiteShowsAsMidGreyOverBlack)
{
    const AlphaCase& c = GetParam();
    eng::Scene* scene = runNewScene();
    render();  // creates the renderer, so the loader is set before the texture loads
    ASSERT_NE(shots_.renderer(), nullptr);
    shots_.renderer()->textures().setUnstatedIsPremultiplied(c.unstatedIsPremultiplied);
    std::string path = writePng("texel.png", 1, 1, {c.texel}, c.stated);
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frameOf(path));
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(64);
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    EXPECT_TRUE(colourNear(pixel(render(), 32, 32), c.overBlack)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextureAlphaTest,
    ::testing::Values(
        AlphaCase{"straight", eng::PngAlpha::Straight, true, {255, 255, 255, 128}, {128, 128, 128, 255}},
        AlphaCase{"premultiplied", eng::PngAlpha::Premultiplied, false, {128, 128, 128, 128}, {128, 128, 128, 255}},
        AlphaCase{"unstated, default premultiplied",
                  eng::PngAlpha::Unstated,
                  true,
                  {128, 128, 128, 128},
                  {128, 128, 128, 255}},
        AlphaCase{
            "unstated, taken as straight", eng::PngAlpha::Unstated, false, {255, 255, 255, 128}, {128, 128, 128, 255}},
        AlphaCase{"straight coloured", eng::PngAlpha::Straight, true, {200, 100, 50, 51}, {40, 20, 10, 255}}),
    [](const ::testing::TestParamInfo<AlphaCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(RenderTest, SoftEdgeOverWhiteHasNoDarkFringe)
{
    // White fading to fully transparent (black in straight form), magnified so
    // filtering spreads the edge over many pixels. Straight-alpha blending of
    // the filtered texels would darken the edge; premultiplied stays white.
    std::string path =
        writePng("edge.png", 4, 1, {kWhite, {255, 255, 255, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}}, eng::PngAlpha::Straight);
    eng::Scene* scene = runNewScene();
    scene->addChild(solidSprite(kWhite, 64, 64, {32, 32}));
    eng::Sprite* edge = eng::Sprite::createWithSpriteFrame(frameOf(path));
    ASSERT_NE(edge, nullptr);
    edge->setScaleX(16);
    edge->setScaleY(16);
    edge->setPosition(32, 32);
    scene->addChild(edge);
    eng::RgbaImage image = render();
    for (int x = 0; x < 64; ++x) EXPECT_TRUE(colourNear(pixel(image, x, 32), kWhite)) << "x = " << x;
}

TEST_F(RenderTest, SoftEdgeOverBlackFadesSmoothly)
{
    std::string path = writePng("edge.png", 2, 1, {kRed, {0, 0, 0, 0}}, eng::PngAlpha::Premultiplied);
    eng::Sprite* edge = eng::Sprite::createWithSpriteFrame(frameOf(path));
    ASSERT_NE(edge, nullptr);
    edge->setScaleX(32);
    edge->setScaleY(16);
    edge->setPosition(32, 32);
    runNewScene()->addChild(edge);
    eng::RgbaImage image = render();
    // Texel centres at x = 16 and 48: red falls off linearly between them.
    EXPECT_TRUE(colourNear(pixel(image, 10, 32), kRed));
    EXPECT_TRUE(colourNear(pixel(image, 32, 32), {128, 0, 0, 255}, 6));
    EXPECT_TRUE(colourNear(pixel(image, 54, 32), kBlack));
    for (int x = 17; x < 48; ++x) EXPECT_LE(pixel(image, x, 32).r, pixel(image, x - 1, 32).r) << "x = " << x;
}

// Quads pushed straight into a draw list: additive adds, premultiplied covers.
TEST_F(RenderTest, AdditiveBlendAddsAndPremultipliedCovers)
{
    runNewScene();
    render();
    eng::GLES2Renderer* renderer = shots_.renderer();
    ASSERT_NE(renderer, nullptr);
    auto quad = [](float x0, float x1, Rgba c, eng::Vertex(&out)[4]) {
        out[0] = {x0, 0, 0, 1, c.r, c.g, c.b, c.a};
        out[1] = {x1, 0, 1, 1, c.r, c.g, c.b, c.a};
        out[2] = {x1, 64, 1, 0, c.r, c.g, c.b, c.a};
        out[3] = {x0, 64, 0, 0, c.r, c.g, c.b, c.a};
    };
    eng::DrawList list;
    eng::Vertex v[4];
    quad(0, 64, {100, 0, 0, 255}, v);
    list.addQuad(nullptr, v);
    quad(0, 32, {0, 0, 255, 128}, v);
    list.addQuad(nullptr, v, eng::BlendMode::Additive);
    quad(32, 64, {0, 0, 255, 128}, v);
    list.addQuad(nullptr, v);
    renderer->render(list);
    EXPECT_EQ(renderer->lastDrawCalls(), 3u);
    eng::RgbaImage image;
    ASSERT_TRUE(eng::readFramebuffer(64, 64, image));
    EXPECT_TRUE(colourNear(pixel(image, 16, 32), {100, 0, 128, 255})) << "additive keeps what is behind";
    EXPECT_TRUE(colourNear(pixel(image, 48, 32), {50, 0, 128, 255})) << "premultiplied covers half";
}

}  // namespace
}  // namespace rendertest
