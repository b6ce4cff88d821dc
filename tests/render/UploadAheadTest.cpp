// Textures uploaded ahead of their first draw (TextureCache::requestUploadAhead):
// one after each frame that uploaded nothing else, in the order asked, and a
// texture that a draw needs first is uploaded there and leaves the queue.
// Textures whose storage alone is made ahead (requestStorageAhead) take the
// same turns and draw their own pixels when first drawn.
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
    std::size_t bytes() { return shots_.renderer() ? shots_.renderer()->textures().uploadedBytes() : 0; }
    // A sprite of a 4 x 4 texture made 16 x 16 points large, centred at `centre`.
    eng::Sprite* bigSprite(const std::string& path, eng::Point centre)
    {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frameOf(path));
        sprite->setScale(4);
        sprite->setPosition(centre);
        return sprite;
    }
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

// Made a frame after the one that drew white, then drawn some frames later:
// an upload ahead between its storage and its pixels or after both, a storage
// ahead frames before its draw.
struct MadeAhead {
    const char* kind;
    void (eng::TextureCache::*request)(const std::string&);
    int framesBeforeDraw;
};

class MadeAheadTest : public UploadAheadTest, public ::testing::WithParamInterface<MadeAhead> {};

TEST_P(MadeAheadTest, DrawsItsOwnPixelsWhenFirstDrawn)
{
    useView(40, 20, 40, 20, eng::ResolutionPolicy::ExactFit);
    const std::string white = writePng("white.png", 4, 4, std::vector<Rgba>(16, kWhite));
    const std::string red = writePng("red.png", 4, 4, std::vector<Rgba>(16, kRed));
    eng::Scene* scene = startEmptyScene();
    ASSERT_NE(shots_.renderer(), nullptr);
    scene->addChild(eng::Sprite::createWithSpriteFrame(frameOf(white)));
    (eng::TextureCache::instance().*GetParam().request)(red);
    render();
    EXPECT_EQ(uploaded(), 1u) << "white drawn: nothing ahead in its frame";
    render();
    EXPECT_EQ(uploaded(), 2u) << "red's storage made";
    EXPECT_EQ(bytes(), 2u * 4u * 4u * 4u) << "and counted as held";
    for (int i = 0; i < GetParam().framesBeforeDraw; ++i) render();
    scene->addChild(bigSprite(red, {10, 10}));
    const eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 10, 10), kRed));
    EXPECT_EQ(uploaded(), 2u) << "filled into the storage made for it";
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MadeAheadTest,
    ::testing::Values(MadeAhead{"UploadDrawnBeforeItsPixels", &eng::TextureCache::requestUploadAhead, 0},
                      MadeAhead{"UploadDrawnAfterItsPixels", &eng::TextureCache::requestUploadAhead, 1},
                      MadeAhead{"StorageDrawnLater", &eng::TextureCache::requestStorageAhead, 3}),
    [](const ::testing::TestParamInfo<MadeAhead>& info) { return info.param.kind; });

TEST_F(UploadAheadTest, StorageMadeAheadTakesTheQueuesTurnsAndGoesWhenGivenBack)
{
    useView(40, 20, 40, 20, eng::ResolutionPolicy::ExactFit);
    const std::string red = writePng("red.png", 4, 4, std::vector<Rgba>(16, kRed));
    const std::string green = writePng("green.png", 4, 4, std::vector<Rgba>(16, kGreen));
    const std::string blue = writePng("blue.png", 4, 4, std::vector<Rgba>(16, kBlue));
    eng::Scene* scene = startEmptyScene();
    ASSERT_NE(shots_.renderer(), nullptr);
    eng::TextureCache& cache = eng::TextureCache::instance();
    cache.requestStorageAhead(red);
    cache.requestUploadAhead(green);
    cache.requestStorageAhead(blue);
    render();
    EXPECT_EQ(uploaded(), 1u) << "green first: what a screen will draw goes before what it may";
    render();
    EXPECT_EQ(uploaded(), 2u) << "green's pixels, and red's storage";
    scene->addChild(bigSprite(red, {10, 10}));
    render();
    EXPECT_EQ(uploaded(), 2u) << "red filled by its draw: blue waits a frame";
    render();
    EXPECT_EQ(uploaded(), 3u) << "blue";
    cache.requestRelease(green);
    cache.requestRelease(blue);
    render();
    EXPECT_EQ(uploaded(), 1u) << "both given back, blue before it was ever drawn";
    EXPECT_EQ(bytes(), 4u * 4u * 4u);

    scene->addChild(bigSprite(green, {30, 10}));
    const eng::RgbaImage image = render();
    EXPECT_TRUE(colourNear(pixel(image, 10, 10), kRed));
    EXPECT_TRUE(colourNear(pixel(image, 30, 10), kGreen)) << "loaded again when drawn";
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

}  // namespace
}  // namespace rendertest
