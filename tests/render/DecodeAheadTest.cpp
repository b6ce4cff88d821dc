// Textures decoded ahead of their first draw, on worker threads: the
// renderer takes the requests after a frame, and the pictures, the upload
// count and the reports of a broken file are what drawing them directly gives.
#include "RenderFixture.h"

#include "render/TextureLoader.h"
#include "render/WarmHeap.h"

#include "engine/FileUtils.h"
#include "engine/Texture.h"

#include <chrono>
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

// A texture queued to go up ahead while it decodes on a worker keeps a block
// of its storage's size on warm pages until the driver makes that storage,
// however it comes to be made, and lets it go when it is given back instead.
enum class QueuedEnd { MadeAtItsTurn, DrawnBeforeItsTurn, GivenBack };

class WarmStorageTest : public RenderTest, public ::testing::WithParamInterface<QueuedEnd> {};

TEST_P(WarmStorageTest, AQueuedTexturesWarmBlockIsHeldUntilItsStorageIsMadeOrItIsGivenBack)
{
    if (eng::WarmHeap(1).heldBytes() == 0) GTEST_SKIP() << "glibc's heap cannot be steered in this build";
    useView(40, 20, 40, 20, eng::ResolutionPolicy::ExactFit);
    runNewScene();
    render();  // the context exists
    constexpr int kWidth = 300, kHeight = 200;
    const std::string red = writePng("red.png", kWidth, kHeight, std::vector<Rgba>(kWidth * kHeight, kRed));
    const std::string green = writePng("green.png", 4, 4, std::vector<Rgba>(16, kGreen));
    eng::Texture* texture = frameOf(red)->getTexture();
    eng::TextureLoader loader;
    EXPECT_EQ(loader.warmStorageBytes(), 0u);
    loader.storageAhead(texture);
    const std::size_t held = loader.warmStorageBytes();
    EXPECT_GE(held, std::size_t{kWidth} * kHeight * 4) << "room for the storage the driver asks for";
    EXPECT_EQ(held, eng::WarmHeap::textureStorageBytes(kWidth, kHeight)) << "the size its file's header gives";
    loader.storageAhead(texture);
    EXPECT_EQ(loader.warmStorageBytes(), held) << "asked twice, queued and held once";
    loader.decodeAhead(frameOf(green)->getTexture());
    EXPECT_EQ(loader.warmStorageBytes(), held) << "decoded ahead without a queue: nothing held";

    switch (GetParam()) {
        case QueuedEnd::MadeAtItsTurn: {
            // Its turn comes once the worker has decoded it.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (loader.unfilledCount() == 0 && std::chrono::steady_clock::now() < giveUp) {
                EXPECT_EQ(loader.warmStorageBytes(), held) << "held while it waits";
                loader.uploadOneAhead();
            }
            EXPECT_EQ(loader.unfilledCount(), 1u) << "its storage made";
            break;
        }
        case QueuedEnd::DrawnBeforeItsTurn:
            EXPECT_NE(loader.glTextureFor(texture), 0u);
            EXPECT_EQ(loader.warmStorageBytes(), 0u) << "freed before the draw made its storage, still queued";
            loader.uploadOneAhead();  // the queue lets it go
            break;
        case QueuedEnd::GivenBack:
            loader.release(texture);
            break;
    }
    EXPECT_EQ(loader.warmStorageBytes(), 0u);
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, WarmStorageTest,
                         ::testing::Values(QueuedEnd::MadeAtItsTurn, QueuedEnd::DrawnBeforeItsTurn,
                                           QueuedEnd::GivenBack),
                         [](const ::testing::TestParamInfo<QueuedEnd>& info) {
                             switch (info.param) {
                                 case QueuedEnd::MadeAtItsTurn:
                                     return "MadeAtItsTurn";
                                 case QueuedEnd::DrawnBeforeItsTurn:
                                     return "DrawnBeforeItsTurn";
                                 case QueuedEnd::GivenBack:
                                     return "GivenBack";
                             }
                             return "";
                         });

}  // namespace
}  // namespace rendertest
