/*
 * Gives each render test a headless platform over its own temporary folder, helpers that turn
 * pixel lists into sprites, and a way to draw the running scene and look at single pixels. Colours
 * go in through writePng, the texture cache and frameOf, and come back out through render, pixel
 * and colourNear. SetUp has to come first, because it creates the platform and gives the director
 * its view. View, director and texture cache are shared instances, so SetUp sets the view sizes
 * again for each test.
 */
#include "RenderFixture.h"

#include <fstream>

namespace rendertest {

void RenderTest::SetUp()
{
    // A fatal failure here keeps the test body from running; TearDown still runs and then resets
    // an empty pointer.
    ASSERT_TRUE(folder_.made());
    eng::HeadlessOptions options;
    options.dataDir = folder_.path();
    options.frameSize = {64, 64};
    platform_ = std::make_unique<eng::HeadlessPlatform>(options);
    eng::Director::instance().setOpenGLView(&eng::View::shared());
    useView(64, 64, 64, 64, eng::ResolutionPolicy::ExactFit);
}

void RenderTest::TearDown() { platform_.reset(); }

void RenderTest::useView(float frameWidth, float frameHeight, float designWidth, float designHeight,
                         eng::ResolutionPolicy policy)
{
    eng::View::shared().setFrameSize(frameWidth, frameHeight);
    eng::View::shared().setDesignResolutionSize(designWidth, designHeight, policy);
}

std::string RenderTest::writePng(const std::string& name, int width, int height, const std::vector<Rgba>& pixels,
                                 eng::PngAlpha alpha)
{
    eng::RgbaImage image;
    image.width = width;
    image.height = height;
    image.alpha = alpha;
    // The caller supplies width * height pixels: a 4 x 4 image takes 16 of them and becomes 64
    // bytes.
    for (const Rgba& p : pixels) image.pixels.insert(image.pixels.end(), {p.r, p.g, p.b, p.a});
    std::string path = folder_.path() + "/" + name;
    std::string error;
    // ASSERT_TRUE needs a void function, so a failed write is only recorded and the path is
    // returned all the same.
    EXPECT_TRUE(eng::writePng(path, image, error)) << error;
    return path;
}

eng::SpriteFrame* RenderTest::frameOf(const std::string& pngPath)
{
    eng::Texture* texture = eng::TextureCache::instance().textureForFile(pngPath);
    if (!texture) return nullptr;
    eng::Size size = texture->pixelSize();
    return eng::SpriteFrame::create(texture, eng::Rect(0, 0, size.width, size.height), false, {0, 0}, size, 1.f);
}

eng::Texture* RenderTest::writeBrokenTexture()
{
    const std::string path = folder_.path() + "/broken.png";
    std::ofstream(path) << "not a png at all";
    // The size is handed over because this text has no PNG header to read one from.
    return eng::TextureCache::instance().textureForFile(path, {2, 2});
}

// The counter gives each call its own file, so two colours do not share a path in the texture
// cache. Scale is size over 4 texels: 20 points wide means 5. A later setScale replaces it.
eng::Sprite* RenderTest::solidSprite(Rgba colour, float width, float height, eng::Point centre)
{
    // One small texture per colour; the sprite is scaled to its size.
    std::string path = writePng("solid" + std::to_string(++pngCount_) + ".png", 4, 4, std::vector<Rgba>(16, colour));
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frameOf(path));
    if (!sprite) return nullptr;
    sprite->setScaleX(width / 4.f);
    sprite->setScaleY(height / 4.f);
    sprite->setPosition(centre);
    return sprite;
}

eng::Scene* RenderTest::runNewScene()
{
    eng::Scene* scene = eng::Scene::create();
    eng::Director::instance().runWithScene(scene);
    return scene;
}

eng::RgbaImage RenderTest::render()
{
    eng::RgbaImage image;
    EXPECT_TRUE(shots_.capture(image)) << "offscreen rendering failed; see the log";
    return image;
}

std::size_t RenderTest::lastDrawCalls() { return shots_.renderer() ? shots_.renderer()->lastDrawCalls() : 0; }

Rgba RenderTest::pixel(const eng::RgbaImage& image, int x, int yUp)
{
    if (x < 0 || yUp < 0 || x >= image.width || yUp >= image.height) return Rgba{0, 0, 0, 0};
    // Image rows run from the top down, so the height is turned round: in a 64 pixel high frame
    // yUp 0 reads row 63 and yUp 46 reads row 17.
    const std::uint8_t* p = image.at(x, image.height - 1 - yUp);
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult colourNear(const Rgba& actual, const Rgba& expected, int tolerance)
{
    auto off = [tolerance](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (!off(actual.r, expected.r) && !off(actual.g, expected.g) && !off(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    // Without the int casts the channels would be printed as characters.
    return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ") expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ") within " << tolerance;
}

}  // namespace rendertest
