// Textures given back to the GL after a frame (TextureCache::requestRelease):
// their memory leaves the loader's count, and drawn again they are loaded
// again with the same pixels, decoded ahead or not.
#include "RenderFixture.h"

#include "engine/Texture.h"

namespace rendertest {
namespace {

// Goes through release and reload twice with one sprite and one loader, so the second round starts
// from a texture that was already loaded again. The sprite covers 2 to 18 of the 20 x 20 frame.
TEST_F(RenderTest, AReleasedTextureFreesItsMemoryAndDrawsAgainTheSame)
{
    useView(20, 20, 20, 20, eng::ResolutionPolicy::ExactFit);
    const std::string red = writePng("red.png", 4, 4, std::vector<Rgba>(16, kRed));
    eng::Scene* scene = runNewScene();
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frameOf(red));
    sprite->setScale(4);
    sprite->setPosition(10, 10);
    scene->addChild(sprite);
    ASSERT_TRUE(colourNear(pixel(render(), 10, 10), kRed));
    ASSERT_NE(shots_.renderer(), nullptr);
    // Taken after the first frame, which has uploaded the red texture: 4 x 4 texels of 4 bytes are
    // 64 bytes.
    const eng::TextureLoader& loader = shots_.renderer()->textures();
    EXPECT_EQ(loader.uploadedBytes(), 4u * 4u * 4u);

    struct Case {
        const char* name;
        bool decodeAhead;  // asked in the same frame as the release, as a screen on the way back does
    };
    for (const Case& c : {Case{"drawn again at once", false}, Case{"decoded ahead first", true}}) {
        SCOPED_TRACE(c.name);
        // While hidden, the sprite does not ask for its texture, which would otherwise be loaded
        // again and spoil the zero counts below.
        sprite->setVisible(false);
        eng::TextureCache::instance().requestRelease(red);
        if (c.decodeAhead) eng::TextureCache::instance().requestDecodeAhead(red);
        render();
        EXPECT_TRUE(eng::TextureCache::instance().takeReleaseRequests().empty()) << "the renderer took it";
        // This holds for the decode-ahead case too: decoding ahead does not upload, so nothing
        // counts until the sprite is drawn.
        EXPECT_EQ(loader.uploadedBytes(), 0u);
        EXPECT_EQ(loader.uploadedCount(), 0u);

        sprite->setVisible(true);
        EXPECT_TRUE(colourNear(pixel(render(), 10, 10), kRed));
        EXPECT_EQ(loader.uploadedBytes(), 4u * 4u * 4u);
        EXPECT_EQ(loader.uploadedCount(), 1u);
    }
    // Neither round may leave a loader message, so reloading is not treated as a failure.
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

// No frame is drawn here, so the requests stay in the cache for the test to take. Three requests
// over two different paths must leave two entries in each queue.
TEST_F(RenderTest, ATextureAskedForAgainBeforeAFrameIsQueuedOnce)
{
    const std::string red = writePng("red.png", 4, 4, std::vector<Rgba>(16, kRed));
    const std::string green = writePng("green.png", 4, 4, std::vector<Rgba>(16, kGreen));
    eng::TextureCache& cache = eng::TextureCache::instance();
    for (const std::string& path : {red, green, red}) {
        cache.requestRelease(path);
        cache.requestDecodeAhead(path);
    }
    EXPECT_EQ(cache.takeReleaseRequests().size(), 2u);
    EXPECT_EQ(cache.takeDecodeAheadRequests().size(), 2u);
}

// The sprite stays visible, so the frames after the release ask for the broken texture again. The
// count of one shows that a release does not clear the memory of the earlier failure.
TEST_F(RenderTest, ReleasingABrokenTextureDoesNotReportItAgain)
{
    eng::Texture* texture = writeBrokenTexture();
    ASSERT_NE(texture, nullptr);
    const std::string broken = texture->path();
    eng::Scene* scene = runNewScene();
    scene->addChild(eng::Sprite::createWithSpriteFrame(frameOf(broken)));
    render();
    eng::TextureCache::instance().requestRelease(broken);
    render();
    render();
    EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture"), 1u);
}

}  // namespace
}  // namespace rendertest
