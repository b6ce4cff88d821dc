// A lost GL context: the renderer forgets the objects that went with it, draws
// nothing while there is none, and in a new context draws the same frame
// again, its textures read from their files once more.
#include "RenderFixture.h"
#include "render/GLES2Renderer.h"
#include "render/OffscreenContext.h"

#include "engine/Texture.h"

#include <cstdlib>
#include <memory>

namespace rendertest {
namespace {

int maxChannelDifference(const eng::RgbaImage& a, const eng::RgbaImage& b)
{
    if (a.width != b.width || a.height != b.height) return 256;
    int most = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) most = std::max(most, std::abs(a.pixels[i] - b.pixels[i]));
    return most;
}

// Draws with a context of its own, which a test can destroy and make anew.
class ContextLossTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        useView(32, 32, 32, 32, eng::ResolutionPolicy::ExactFit);
        newContext();
        ASSERT_TRUE(context_->isValid()) << context_->error();
        renderer_ = std::make_unique<eng::GLES2Renderer>();
        ASSERT_TRUE(renderer_->isReady());
    }
    void TearDown() override
    {
        if (context_ && context_->isValid()) context_->makeCurrent();
        renderer_.reset();
        context_.reset();
        RenderTest::TearDown();
    }

    // The old context (and every GL object in it) is destroyed first, as a
    // phone or a browser does; the new one is left current.
    void newContext()
    {
        context_.reset();
        context_ = std::make_unique<eng::OffscreenContext>(32, 32);
    }

    eng::RgbaImage frame()
    {
        eng::Director& director = eng::Director::instance();
        director.buildDrawList();
        renderer_->render(director.lastDrawList());
        eng::RgbaImage image;
        EXPECT_TRUE(context_->readPixels(image));
        return image;
    }

    // Four textures, an untextured quad (the white texture) and a texture
    // that cannot be loaded.
    void buildScene()
    {
        eng::Scene* scene = runNewScene();
        scene->addChild(solidSprite(kRed, 16, 16, {8, 8}));
        scene->addChild(solidSprite(kGreen, 16, 16, {24, 8}));
        scene->addChild(solidSprite(kBlue, 16, 16, {8, 24}));
        eng::Sprite* tinted = solidSprite(kWhite, 16, 16, {24, 24});
        tinted->setColor({255, 128, 0});
        scene->addChild(tinted);
        eng::Texture* broken = writeBrokenTexture();
        ASSERT_NE(broken, nullptr);
        scene->addChild(eng::Sprite::createWithSpriteFrame(frameOf(broken->path())));
    }

    std::unique_ptr<eng::OffscreenContext> context_;
    std::unique_ptr<eng::GLES2Renderer> renderer_;
};

TEST_F(ContextLossTest, ANewContextDrawsTheSameFrameAgainEachTime)
{
    buildScene();
    const eng::RgbaImage before = frame();
    ASSERT_TRUE(colourNear(pixel(before, 8, 8), kRed));
    ASSERT_TRUE(colourNear(pixel(before, 24, 24), {255, 128, 0, 255}));
    const std::size_t uploaded = renderer_->textures().uploadedCount();
    const std::size_t bytes = renderer_->textures().uploadedBytes();
    const std::size_t drawCalls = renderer_->lastDrawCalls();
    ASSERT_EQ(uploaded, 4u);

    for (int loss = 1; loss <= 2; ++loss) {
        SCOPED_TRACE(loss);
        newContext();
        ASSERT_TRUE(context_->isValid()) << context_->error();
        EXPECT_TRUE(renderer_->adoptCurrentContext()) << "the new context holds none of the renderer's objects";
        EXPECT_EQ(renderer_->textures().uploadedCount(), 0u) << "the old textures are forgotten, not counted";
        const eng::RgbaImage after = frame();
        EXPECT_LE(maxChannelDifference(before, after), 2);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no GL call used a name of the old context";
        EXPECT_EQ(renderer_->lastDrawCalls(), drawCalls);
        EXPECT_EQ(renderer_->textures().uploadedCount(), uploaded);
        EXPECT_EQ(renderer_->textures().uploadedBytes(), bytes);
    }

    // Told again while the context is the same: nothing is made twice.
    EXPECT_FALSE(renderer_->adoptCurrentContext());
    EXPECT_LE(maxChannelDifference(before, frame()), 2);
    EXPECT_EQ(renderer_->textures().uploadedCount(), uploaded);
    EXPECT_EQ(platform_->logCount("GLES2Renderer: the GL context was lost"), 2u);
    EXPECT_EQ(platform_->logCount("GLES2Renderer: new GL context"), 2u);
    EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture"), 1u) << "a broken texture stays reported once";
    EXPECT_EQ(platform_->logCount("GL error"), 0u);
}

TEST_F(ContextLossTest, WhileLostFramesDrawNothingAndTextureRequestsWait)
{
    buildScene();
    const eng::RgbaImage before = frame();
    // A texture drawn before and given back during the loss: its release waits for a context.
    const std::string red = folder_.path() + "/solid1.png";

    renderer_->contextLost();
    context_.reset();  // no context at all, as in a browser between the two events
    eng::TextureCache::instance().requestRelease(red);
    eng::Director& director = eng::Director::instance();
    for (int i = 0; i < 3; ++i) {
        director.buildDrawList();
        renderer_->render(director.lastDrawList());
        EXPECT_EQ(renderer_->lastDrawCalls(), 0u);
    }
    EXPECT_FALSE(renderer_->isReady());

    newContext();
    ASSERT_TRUE(context_->isValid());
    EXPECT_TRUE(renderer_->contextRestored());
    EXPECT_TRUE(renderer_->isReady());
    // The first frame draws everything (the red texture is given back after it).
    EXPECT_LE(maxChannelDifference(before, frame()), 2);
    EXPECT_TRUE(eng::TextureCache::instance().takeReleaseRequests().empty()) << "taken after the first new frame";
    EXPECT_EQ(renderer_->textures().uploadedCount(), 3u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace rendertest
