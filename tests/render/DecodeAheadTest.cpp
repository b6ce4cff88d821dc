// Textures decoded ahead of their first draw, on worker threads: the
// renderer takes the requests after a frame, and the pictures, the upload
// count and the reports of a broken file are what drawing them directly gives.
#include "RenderFixture.h"

#include "render/TextureLoader.h"

#include "engine/FileUtils.h"
#include "engine/Texture.h"

#include <filesystem>

namespace rendertest {
namespace {

TEST_F(RenderTest, TexturesDecodedAheadDrawLikeTheRest)
{
    useView(40, 20, 40, 20, eng::ResolutionPolicy::ExactFit);
    const std::string red = writePng("red.png", 4, 4, std::vector<Rgba>(16, kRed));
    const std::string green = writePng("green.png", 4, 4, std::vector<Rgba>(16, kGreen));
    eng::Scene* scene = runNewScene();
    eng::TextureCache::instance().requestDecodeAhead(red);
    render();  // takes the request; nothing on screen needs the texture yet
    EXPECT_TRUE(eng::TextureCache::instance().takeDecodeAheadRequests().empty()) << "the renderer took it";

    for (const auto& [path, x] : {std::pair{red, 10.f}, std::pair{green, 30.f}}) {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frameOf(path));
        sprite->setScale(4);
        sprite->setPosition(x, 10);
        scene->addChild(sprite);
    }
    const eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 10, 10), kRed)) << "decoded ahead";
    EXPECT_TRUE(colourNear(pixel(image, 30, 10), kGreen)) << "decoded in the frame that met it";
    EXPECT_EQ(lastDrawCalls(), 2u);
}

// A loader made before the GL context (the first frame's textures decode
// while the context is made) hands its decoding over: the file is not read
// again, and the decoding goes on when the early loader is gone.
TEST_F(RenderTest, DecodingAdoptedFromAnEarlyLoaderIsDrawnWithoutReadingTheFileAgain)
{
    useView(40, 20, 40, 20, eng::ResolutionPolicy::ExactFit);
    eng::Scene* scene = runNewScene();
    render();  // the context and the renderer exist
    const std::string red = writePng("tall-red.png", 4, 512, std::vector<Rgba>(4 * 512, kRed));
    eng::SpriteFrame* frame = frameOf(red);
    {
        eng::TextureLoader early;
        early.decodeAhead(frame->getTexture());
        ASSERT_TRUE(std::filesystem::remove(eng::FileUtils::instance().fullPathForFilename(red)));
        shots_.renderer()->textures().adoptDecodes(early);
    }
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(20, 10);
    scene->addChild(sprite);
    const eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 20, 10), kRed));
    EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture"), 0u);
}

// Decoding ahead reads the file when the request is taken; a renderer that
// prepares nothing ahead (tobrix-sim's screenshots) reads it when it draws it.
TEST_F(RenderTest, ARendererThatPreparesNothingAheadReadsATextureWhenItDrawsIt)
{
    useView(40, 20, 40, 20, eng::ResolutionPolicy::ExactFit);
    for (bool prepares : {true, false}) {
        SCOPED_TRACE(prepares ? "prepares ahead" : "prepares nothing ahead");
        const std::string red = writePng(prepares ? "ahead.png" : "not-ahead.png", 4, 4, std::vector<Rgba>(16, kRed));
        eng::SpriteFrame* frame = frameOf(red);
        eng::Scene* scene = runNewScene();
        render();  // the renderer exists
        shots_.setPreparesAhead(prepares);
        const std::size_t logged = platform_->logCount("TextureLoader: cannot load texture");
        eng::TextureCache::instance().requestDecodeAhead(red);
        render();
        EXPECT_TRUE(eng::TextureCache::instance().takeDecodeAheadRequests().empty()) << "taken either way";
        ASSERT_TRUE(std::filesystem::remove(eng::FileUtils::instance().fullPathForFilename(red)));

        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frame);
        sprite->setScale(4);
        sprite->setPosition(20, 10);
        scene->addChild(sprite);
        const eng::RgbaImage image = render();
        EXPECT_EQ(colourNear(pixel(image, 20, 10), kRed), prepares);
        EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture") - logged, prepares ? 0u : 1u);
    }
}

TEST_F(RenderTest, ABrokenFileDecodedAheadIsReportedOnceWhenDrawn)
{
    eng::Texture* texture = writeBrokenTexture();
    ASSERT_NE(texture, nullptr);
    const std::string broken = texture->path();
    eng::Scene* scene = runNewScene();
    eng::TextureCache::instance().requestDecodeAhead(broken);
    render();
    EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture"), 0u) << "not drawn yet";

    scene->addChild(eng::Sprite::createWithSpriteFrame(frameOf(broken)));
    render();
    render();
    EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture"), 1u);
}

}  // namespace
}  // namespace rendertest
