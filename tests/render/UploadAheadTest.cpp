// Textures uploaded ahead of their first draw (TextureCache::requestUploadAhead):
// one after each frame that uploaded nothing else, in the order asked, and a
// texture that a draw needs first is uploaded there and leaves the queue.
// Workers are off, so each is decoded when its turn comes and the frame in
// which it is uploaded does not depend on a thread.
#include "RenderFixture.h"

#include "engine/Texture.h"

namespace rendertest {
namespace {

class UploadAheadTest : public RenderTest {
protected:
    // A running scene, drawn once empty so that the renderer exists, its workers off.
    eng::Scene* startEmptyScene()
    {
        eng::Scene* scene = runNewScene();
        render();
        if (shots_.renderer()) shots_.renderer()->textures().setDecodeOnWorkers(false);
        return scene;
    }
    std::size_t uploaded() { return shots_.renderer() ? shots_.renderer()->textures().uploadedCount() : 0; }
};

TEST_F(UploadAheadTest, OneTextureAfterEachFrameThatUploadedNoneOfItsOwn)
{
    useView(40, 20, 40, 20, eng::ResolutionPolicy::ExactFit);
    const std::string red = writePng("red.png", 4, 4, std::vector<Rgba>(16, kRed));
    const std::string green = writePng("green.png", 4, 4, std::vector<Rgba>(16, kGreen));
    const std::string blue = writePng("blue.png", 4, 4, std::vector<Rgba>(16, kBlue));
    const std::string white = writePng("white.png", 4, 4, std::vector<Rgba>(16, kWhite));
    eng::Scene* scene = startEmptyScene();
    ASSERT_NE(shots_.renderer(), nullptr);
    eng::TextureCache& cache = eng::TextureCache::instance();
    for (const std::string& path : {red, green, blue, red}) cache.requestUploadAhead(path);
    eng::Sprite* drawn = eng::Sprite::createWithSpriteFrame(frameOf(white));
    drawn->setPosition(30, 10);
    scene->addChild(drawn);

    render();
    EXPECT_TRUE(cache.takeUploadAheadRequests().empty()) << "the renderer took them";
    EXPECT_EQ(uploaded(), 1u) << "the frame uploaded the texture it drew: nothing ahead";
    render();
    EXPECT_EQ(uploaded(), 2u) << "red, the first asked";

    // Green drawn before its turn: uploaded by the draw, which also holds blue back a frame.
    eng::Sprite* green4 = eng::Sprite::createWithSpriteFrame(frameOf(green));
    green4->setScale(4);
    green4->setPosition(10, 10);
    scene->addChild(green4);
    const eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 10, 10), kGreen));
    EXPECT_EQ(uploaded(), 3u);
    render();
    EXPECT_EQ(uploaded(), 4u) << "blue";
    render();
    EXPECT_EQ(uploaded(), 4u) << "red was asked for twice but is uploaded once";
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

TEST_F(UploadAheadTest, ATextureGivenBackBeforeItsTurnIsNotUploaded)
{
    const std::string red = writePng("red.png", 4, 4, std::vector<Rgba>(16, kRed));
    const std::string white = writePng("white.png", 4, 4, std::vector<Rgba>(16, kWhite));
    eng::Scene* scene = startEmptyScene();
    scene->addChild(eng::Sprite::createWithSpriteFrame(frameOf(white)));
    eng::TextureCache::instance().requestUploadAhead(red);
    render();  // white drawn: red waits its turn
    EXPECT_EQ(uploaded(), 1u);
    eng::TextureCache::instance().requestRelease(red);
    render();
    render();
    EXPECT_EQ(uploaded(), 1u) << "a screen that no longer wants it gave it back";
}

TEST_F(UploadAheadTest, ARendererThatPreparesNothingAheadUploadsATextureWhenItDrawsIt)
{
    useView(40, 20, 40, 20, eng::ResolutionPolicy::ExactFit);
    const std::string red = writePng("red.png", 4, 4, std::vector<Rgba>(16, kRed));
    eng::Scene* scene = startEmptyScene();
    ASSERT_NE(shots_.renderer(), nullptr);
    shots_.setPreparesAhead(false);
    eng::TextureCache::instance().requestUploadAhead(red);
    render();
    render();
    EXPECT_TRUE(eng::TextureCache::instance().takeUploadAheadRequests().empty()) << "taken all the same";
    EXPECT_EQ(uploaded(), 0u);

    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frameOf(red));
    sprite->setScale(4);
    sprite->setPosition(20, 10);
    scene->addChild(sprite);
    EXPECT_TRUE(colourNear(pixel(render(), 20, 10), kRed));
    EXPECT_EQ(uploaded(), 1u);
}

TEST_F(UploadAheadTest, ABrokenFileUploadedAheadIsReportedOnceAndNotAgainWhenDrawn)
{
    eng::Texture* texture = writeBrokenTexture();
    ASSERT_NE(texture, nullptr);
    const std::string broken = texture->path();
    eng::Scene* scene = startEmptyScene();
    eng::TextureCache::instance().requestUploadAhead(broken);
    render();
    EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture"), 1u);

    scene->addChild(eng::Sprite::createWithSpriteFrame(frameOf(broken)));
    render();
    EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture"), 1u);
}

}  // namespace
}  // namespace rendertest
