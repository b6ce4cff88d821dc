// Storage made ahead and filled in bands of rows across frames
// (TextureLoader::setFillBandBytes), uploads checked by the renderer's own
// error check instead of at once (setChecksUploadsLater), and textures read
// ahead on the GL thread in frames of their own (setReadsOnIdleFrames): what
// the browser does so that no frame pays for a whole sheet. Workers are off,
// so every step comes in a frame known in advance.
#include "RenderFixture.h"

#include "engine/Texture.h"
#include "render/ImageFile.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <fstream>
#include <functional>

namespace rendertest {
namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 12;
constexpr std::size_t kRowBytes = kWidth * 4;

// Every pixel its own colour, so a row in the wrong place or left out shows.
Rgba patternAt(int x, int y)
{
    return Rgba{static_cast<std::uint8_t>(20 + 28 * x), static_cast<std::uint8_t>(10 + 20 * y),
                static_cast<std::uint8_t>(250 - 9 * (x + y)), 255};
}

std::vector<Rgba> pattern()
{
    std::vector<Rgba> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(patternAt(x, y));
    return pixels;
}

class BandFillTest : public RenderTest {
protected:
    // One design point a frame pixel, the pattern drawn over the whole frame.
    eng::TextureLoader& start()
    {
        useView(kWidth, kHeight, kWidth, kHeight, eng::ResolutionPolicy::ExactFit);
        scene_ = runNewScene();
        frame();  // the renderer is made with the first frame
        EXPECT_NE(shots_.renderer(), nullptr);
        eng::TextureLoader& loader = shots_.renderer()->textures();
        loader.setDecodeOnWorkers(false);
        return loader;
    }
    // The pattern's sprite over the whole frame (made while its file is there).
    eng::RefPtr<eng::Sprite> spriteOf(const std::string& path)
    {
        eng::RefPtr<eng::Sprite> sprite = eng::Sprite::createWithSpriteFrame(frameOf(path));
        sprite->setPosition(kWidth / 2.f, kHeight / 2.f);
        return sprite;
    }
    eng::Sprite* drawWhole(const std::string& path)
    {
        eng::RefPtr<eng::Sprite> sprite = spriteOf(path);
        scene_->addChild(sprite.get());
        return sprite.get();
    }
    // render() counted: the renderer asks the GL for errors in its first frame and every 60th after.
    eng::RgbaImage frame()
    {
        ++frames_;
        return render();
    }
    // Frames up to and including the renderer's next error check, a GL error
    // raised just before that frame when asked (the read-back of every
    // frame clears what is left after it).
    eng::RgbaImage framesThroughCheck(bool raiseError)
    {
        for (;;) {
            const bool checks = frames_ % 60 == 0;
            if (checks && raiseError) glEnable(0x7fff);  // no such capability: GL_INVALID_ENUM
            eng::RgbaImage image = frame();
            if (checks) return image;
        }
    }
    // The frame with the pattern drawn from a texture uploaded whole at its first draw.
    eng::RgbaImage referenceFrame()
    {
        eng::Sprite* sprite = drawWhole(writePng("reference.png", kWidth, kHeight, pattern()));
        eng::RgbaImage image = render();
        sprite->removeFromParent();
        return image;
    }
    // The pattern as a raw RGBA file, its bytes passed through `damage` first.
    std::string writeRaw(const std::string& name, const std::function<void(std::string&)>& damage = {})
    {
        eng::RgbaImage image;
        image.width = kWidth;
        image.height = kHeight;
        image.alpha = eng::PngAlpha::Premultiplied;
        for (const Rgba& p : pattern()) image.pixels.insert(image.pixels.end(), {p.r, p.g, p.b, p.a});
        std::string bytes = eng::encodeRawRgba(image);
        if (damage) damage(bytes);
        const std::string path = folder_.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static void expectPattern(const eng::RgbaImage& image)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_TRUE(colourNear(pixel(image, x, kHeight - 1 - y), patternAt(x, y), 0))
                    << "texture pixel (" << x << ", " << y << ")";
    }
    eng::Scene* scene_ = nullptr;
    int frames_ = 0;
};

// A sheet's storage made ahead, filled in bands of `bandBytes` (0: no bands,
// filled whole at its draw) and drawn `framesBeforeDraw` frames after its
// storage; `fullAfter` frames of bands fill it all.
struct Bands {
    const char* name;
    std::size_t bandBytes;
    int framesBeforeDraw;
    int fullAfter;  // frames after the storage's until nothing waits (-1: only its draw fills it)
};

class BandsTest : public BandFillTest, public ::testing::WithParamInterface<Bands> {};

TEST_P(BandsTest, DrawTheSamePixelsAsATextureFilledWhole)
{
    const Bands bands = GetParam();
    eng::TextureLoader& loader = start();
    const eng::RgbaImage reference = referenceFrame();
    expectPattern(reference);
    loader.setFillBandBytes(bands.bandBytes);
    const std::size_t uploaded = loader.uploadedCount();
    const std::string sheet = writePng("sheet.png", kWidth, kHeight, pattern());
    eng::TextureCache::instance().requestStorageAhead(sheet);
    render();
    ASSERT_EQ(loader.uploadedCount(), uploaded + 1) << "its storage";
    for (int frame = 1; frame <= bands.framesBeforeDraw; ++frame) {
        render();
        const bool full = bands.fullAfter >= 0 && frame >= bands.fullAfter;
        EXPECT_EQ(loader.unfilledCount(), full ? 0u : 1u) << "after " << frame << " frames of bands";
    }

    drawWhole(sheet);
    const eng::RgbaImage banded = render();
    EXPECT_EQ(loader.unfilledCount(), 0u) << "filled whole by its draw at the latest";
    EXPECT_EQ(loader.uploadedCount(), uploaded + 1) << "into the storage made for it";
    EXPECT_EQ(banded.pixels, reference.pixels);
    expectPattern(banded);
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Budgets, BandsTest,
                         ::testing::Values(Bands{"OneRowABand", kRowBytes, 14, 12},
                                           Bands{"ThreeRowsABand", 3 * kRowBytes, 6, 4},
                                           Bands{"ABudgetBetweenRowsTakesTheWholeRowsWithin", 3 * kRowBytes + 31, 6, 4},
                                           Bands{"ABudgetUnderARowStillFillsOne", kRowBytes / 2, 14, 12},
                                           Bands{"TheLastBandTakesWhatIsLeft", 5 * kRowBytes, 4, 3},
                                           Bands{"OneBandForTheWholeTexture", 100 * kRowBytes, 2, 1},
                                           Bands{"TappedAfterOneBand", 3 * kRowBytes, 1, 4},
                                           Bands{"TappedBeforeAnyBand", 3 * kRowBytes, 0, 4},
                                           Bands{"WithoutBandsOnlyItsDrawFillsIt", 0, 3, -1}),
                         [](const ::testing::TestParamInfo<Bands>& info) { return info.param.name; });

TEST_F(BandFillTest, AnUploadAheadIsFilledInBandsFromTheFrameAfterItsStorage)
{
    eng::TextureLoader& loader = start();
    loader.setFillBandBytes(4 * kRowBytes);
    const std::string sheet = writePng("later.png", kWidth, kHeight, pattern());
    eng::TextureCache::instance().requestUploadAhead(sheet);
    render();
    EXPECT_EQ(loader.unfilledCount(), 1u) << "its storage alone";
    render();
    render();
    EXPECT_EQ(loader.unfilledCount(), 1u) << "two bands of three";
    render();
    EXPECT_EQ(loader.unfilledCount(), 0u);
    drawWhole(sheet);
    expectPattern(render());
}

TEST_F(BandFillTest, TwoTexturesShareABudgetOldestFirst)
{
    eng::TextureLoader& loader = start();
    loader.setFillBandBytes(8 * kRowBytes);
    const std::string first = writePng("first.png", kWidth, kHeight, pattern());
    const std::string second = writePng("second.png", kWidth, kHeight, pattern());
    eng::TextureCache::instance().requestStorageAhead(first);
    eng::TextureCache::instance().requestStorageAhead(second);
    render();  // the first's storage
    render();  // 8 of the first's rows, the second's storage
    EXPECT_EQ(loader.unfilledCount(), 2u);
    render();  // the first's last 4 rows, then 4 of the second's
    EXPECT_EQ(loader.unfilledCount(), 1u);
    render();  // 8 more: the second's last
    EXPECT_EQ(loader.unfilledCount(), 0u);
    drawWhole(first);
    expectPattern(render());
    scene_->removeAllChildren();
    drawWhole(second);
    expectPattern(render());
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

TEST_F(BandFillTest, AScreenLeftMidFillGivesItsStorageBackAndDrawsItWholeWhenDrawnAgain)
{
    for (const char* leaving : {"given back", "context lost"}) {
        SCOPED_TRACE(leaving);
        eng::TextureLoader& loader = start();
        loader.setFillBandBytes(3 * kRowBytes);
        const std::size_t uploaded = loader.uploadedCount();
        const std::size_t bytes = loader.uploadedBytes();
        const std::string sheet = writePng("left.png", kWidth, kHeight, pattern());
        eng::TextureCache::instance().requestStorageAhead(sheet);
        render();
        render();  // one band of four
        ASSERT_EQ(loader.unfilledCount(), 1u);
        if (std::string(leaving) == "given back") {
            eng::TextureCache::instance().requestRelease(sheet);
            render();
        } else {
            shots_.renderer()->contextLost();
            ASSERT_TRUE(shots_.renderer()->contextRestored());
        }
        EXPECT_EQ(loader.unfilledCount(), 0u);
        EXPECT_EQ(loader.uploadedCount(), uploaded);
        EXPECT_EQ(loader.uploadedBytes(), bytes) << "nothing of it held";
        for (int frame = 0; frame < 4; ++frame) render();  // no band goes into what is gone
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        drawWhole(sheet);
        expectPattern(render());
        EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
        EXPECT_EQ(platform_->logCount("GL error"), 0u);
        scene_->removeAllChildren();
        eng::TextureCache::instance().requestRelease(sheet);
        render();
    }
}

// Uploads left for the renderer's check, a second of frames (60) apart: the
// first frame was checked, the next check comes 60 frames after it.
struct LaterCheck {
    const char* name;
    bool midFill;  // failed in a band, not in its draw's upload
    bool glError;  // a GL error raised before the check
};

class LaterCheckTest : public BandFillTest, public ::testing::WithParamInterface<LaterCheck> {};

TEST_P(LaterCheckTest, AnErrorAtTheRenderersCheckFailsTheUploadsSinceTheLast)
{
    const LaterCheck check = GetParam();
    eng::TextureLoader& loader = start();  // its frame checked
    loader.setChecksUploadsLater(true);
    loader.setFillBandBytes(3 * kRowBytes);
    const std::size_t uploaded = loader.uploadedCount();
    const std::string sheet = writePng("checked.png", kWidth, kHeight, pattern());
    if (check.midFill) {
        eng::TextureCache::instance().requestStorageAhead(sheet);
        frame();
        frame();
        ASSERT_EQ(loader.unfilledCount(), 1u);
    } else {
        drawWhole(sheet);
        expectPattern(frame());
    }
    EXPECT_TRUE(loader.hasUncheckedUploads());
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
    framesThroughCheck(check.glError);
    EXPECT_FALSE(loader.hasUncheckedUploads());
    if (!check.glError) {
        EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
        if (check.midFill) drawWhole(sheet);
        expectPattern(frame());
        EXPECT_EQ(loader.uploadedCount(), uploaded + 1);
        return;
    }
    EXPECT_EQ(platform_->logCount("TextureLoader: texture upload of 8 x 12 failed (GL error 0x500)"), 1u);
    EXPECT_EQ(platform_->logCount("GLES2Renderer: GL error"), 0u) << "taken as the uploads'";
    EXPECT_EQ(loader.uploadedCount(), uploaded);
    EXPECT_EQ(loader.unfilledCount(), 0u);
    if (check.midFill) drawWhole(sheet);
    EXPECT_TRUE(colourNear(pixel(frame(), 4, 6), kBlack)) << "skipped from now on";
    frame();
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 1u) << "reported once";
}

INSTANTIATE_TEST_SUITE_P(Cases, LaterCheckTest,
                         ::testing::Values(LaterCheck{"DrawnWithoutError", false, false},
                                           LaterCheck{"DrawnWithAnError", false, true},
                                           LaterCheck{"MidFillWithoutError", true, false},
                                           LaterCheck{"MidFillWithAnError", true, true}),
                         [](const ::testing::TestParamInfo<LaterCheck>& info) { return info.param.name; });

TEST_F(BandFillTest, AnErrorWithNoUploadUncheckedIsTheRenderersAsBefore)
{
    eng::TextureLoader& loader = start();
    loader.setChecksUploadsLater(true);
    framesThroughCheck(true);
    EXPECT_EQ(platform_->logCount("GLES2Renderer: GL error 0x500 while drawing a frame"), 1u);
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

// Read on the GL thread ahead of their draw, a file or a decode in each frame
// that uploads nothing: a file gone after its read still draws, one not yet
// read does not.
TEST_F(BandFillTest, TexturesAreReadAheadOneAFrame)
{
    eng::TextureLoader& loader = start();
    loader.setReadsOnIdleFrames(true);
    const std::string first = writePng("read-first.png", kWidth, kHeight, pattern());
    const std::string second = writePng("read-second.png", kWidth, kHeight, pattern());
    eng::TextureCache::instance().requestDecodeAhead(first);
    eng::TextureCache::instance().requestDecodeAhead(second);
    const std::size_t uploaded = loader.uploadedCount();
    render();
    EXPECT_EQ(loader.uploadedCount(), uploaded) << "read, not uploaded";
    const eng::RefPtr<eng::Sprite> firstSprite = spriteOf(first);
    const eng::RefPtr<eng::Sprite> secondSprite = spriteOf(second);
    ASSERT_EQ(std::remove(first.c_str()), 0);
    ASSERT_EQ(std::remove(second.c_str()), 0);
    scene_->addChild(firstSprite.get());
    expectPattern(render());
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
    scene_->addChild(secondSprite.get());
    render();
    EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture"), 1u) << "its turn had not come";
}

TEST_F(BandFillTest, AStorageAheadIsReadAndDecodedInFramesBeforeTheOneThatMakesIt)
{
    eng::TextureLoader& loader = start();
    loader.setReadsOnIdleFrames(true);
    loader.setFillBandBytes(6 * kRowBytes);
    const std::string sheet = writePng("read-storage.png", kWidth, kHeight, pattern());
    eng::TextureCache::instance().requestStorageAhead(sheet);
    const std::size_t uploaded = loader.uploadedCount();
    render();
    EXPECT_EQ(loader.uploadedCount(), uploaded) << "its file's read alone";
    const eng::RefPtr<eng::Sprite> sprite = spriteOf(sheet);
    ASSERT_EQ(std::remove(sheet.c_str()), 0);
    render();
    EXPECT_EQ(loader.uploadedCount(), uploaded) << "its decode alone";
    render();
    EXPECT_EQ(loader.uploadedCount(), uploaded + 1) << "its storage, a frame later";
    EXPECT_EQ(loader.unfilledCount(), 1u);
    render();
    scene_->addChild(sprite.get());  // its second band at its draw
    expectPattern(render());
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

constexpr std::size_t kPixelBytes = kRowBytes * kHeight;

// A raw RGBA file read ahead in slices of `sliceBytes` of its pixels, a slice
// a frame: `slices` frames read it all.
struct Slices {
    const char* name;
    std::size_t sliceBytes;
    int slices;
};

class SlicesTest : public BandFillTest, public ::testing::WithParamInterface<Slices> {
protected:
    eng::TextureLoader& startSlicing()
    {
        eng::TextureLoader& loader = start();
        loader.setReadsOnIdleFrames(true);
        loader.setReadSliceBytes(GetParam().sliceBytes);
        return loader;
    }
};

TEST_P(SlicesTest, DrawTheSamePixelsAsAFileReadWhole)
{
    const Slices slices = GetParam();
    eng::TextureLoader& loader = startSlicing();
    const std::string sheet = writeRaw("sliced.rgba");
    const eng::RefPtr<eng::Sprite> sprite = spriteOf(sheet);
    eng::TextureCache::instance().requestDecodeAhead(sheet);
    const std::size_t uploaded = loader.uploadedCount();
    for (int frame = 1; frame <= slices.slices; ++frame) {
        render();
        EXPECT_EQ(loader.readAheadBytes(), std::min(kPixelBytes, frame * slices.sliceBytes))
            << "after " << frame << " frames of slices";
    }
    EXPECT_EQ(loader.uploadedCount(), uploaded) << "read, not uploaded";
    ASSERT_EQ(std::remove(sheet.c_str()), 0);  // all of it read by now
    scene_->addChild(sprite.get());
    expectPattern(render());
    EXPECT_EQ(loader.readAheadBytes(), 0u) << "handed to the GL";
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
    EXPECT_EQ(platform_->logCount("FileUtils:"), 0u);
}

TEST_P(SlicesTest, DrawnBeforeItsLastSliceItDrawsWholeInThatFrame)
{
    eng::TextureLoader& loader = startSlicing();
    const std::string sheet = writeRaw("early.rgba");
    eng::TextureCache::instance().requestDecodeAhead(sheet);
    render();  // its first slice
    scene_->addChild(spriteOf(sheet).get());
    expectPattern(render());
    EXPECT_EQ(loader.readAheadBytes(), 0u);
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

TEST_P(SlicesTest, AStorageAheadIsReadInSlicesBeforeItsStorageIsMade)
{
    const Slices slices = GetParam();
    eng::TextureLoader& loader = startSlicing();
    loader.setFillBandBytes(kPixelBytes);
    const std::string sheet = writeRaw("storage.rgba");
    const eng::RefPtr<eng::Sprite> sprite = spriteOf(sheet);
    eng::TextureCache::instance().requestStorageAhead(sheet);
    const std::size_t uploaded = loader.uploadedCount();
    for (int frame = 1; frame <= slices.slices; ++frame) render();
    EXPECT_EQ(loader.uploadedCount(), uploaded) << "its slices alone";
    ASSERT_EQ(std::remove(sheet.c_str()), 0);
    render();
    EXPECT_EQ(loader.uploadedCount(), uploaded + 1) << "its storage, a frame after its last slice";
    scene_->addChild(sprite.get());
    expectPattern(render());
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Budgets, SlicesTest,
                         ::testing::Values(Slices{"OneSlice", kPixelBytes, 1},  //
                                           Slices{"SeveralSlices", kPixelBytes / 3, 3},
                                           Slices{"ABudgetBetweenRows", kRowBytes + 5, 11},
                                           Slices{"AFileSmallerThanASlice", 4 * kPixelBytes, 1}),
                         [](const ::testing::TestParamInfo<Slices>& info) { return info.param.name; });

TEST_F(BandFillTest, ATextureReleasedMidReadHoldsNothingAndIsReadAgainWhenDrawn)
{
    eng::TextureLoader& loader = start();
    loader.setReadsOnIdleFrames(true);
    loader.setReadSliceBytes(kPixelBytes / 4);
    const std::string sheet = writeRaw("released.rgba");
    const eng::RefPtr<eng::Sprite> sprite = spriteOf(sheet);
    eng::TextureCache::instance().requestDecodeAhead(sheet);
    render();
    ASSERT_EQ(loader.readAheadBytes(), kPixelBytes / 4);
    loader.release(eng::TextureCache::instance().textureForFile(sheet));
    EXPECT_EQ(loader.readAheadBytes(), 0u);
    for (int frame = 0; frame < 4; ++frame) render();
    EXPECT_EQ(loader.readAheadBytes(), 0u) << "not read on";
    scene_->addChild(sprite.get());
    expectPattern(render());
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 0u);
}

// A raw RGBA file that is not what its header says, read in slices: the
// loader's line where it is drawn, as for a file read whole.
struct Damage {
    const char* name;
    std::function<void(std::string&)> damage;
    std::string error;
    bool cutAfterFirstSlice = false;  // cut short while it is being read
};

class DamagedSlicesTest : public BandFillTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSlicesTest, GetTheLoadersErrorLine)
{
    const Damage& damage = GetParam();
    eng::TextureLoader& loader = start();
    loader.setReadsOnIdleFrames(true);
    loader.setReadSliceBytes(kPixelBytes / 4);
    const std::string sheet = writeRaw("damaged.rgba", damage.damage);
    eng::Texture* texture = eng::TextureCache::instance().textureForFile(sheet, {kWidth, kHeight});
    ASSERT_NE(texture, nullptr);
    eng::TextureCache::instance().requestDecodeAhead(sheet);
    render();
    if (damage.cutAfterFirstSlice) writeRaw("damaged.rgba", [](std::string& bytes) { bytes.resize(bytes.size() / 2); });
    for (int frame = 0; frame < 4; ++frame) render();
    EXPECT_EQ(loader.readAheadBytes(), 0u) << "nothing kept of it";
    eng::RefPtr<eng::Sprite> sprite = eng::Sprite::createWithSpriteFrame(
        eng::SpriteFrame::create(texture, eng::Rect(0, 0, kWidth, kHeight), false, {0, 0}, {kWidth, kHeight}, 1.f));
    sprite->setPosition(kWidth / 2.f, kHeight / 2.f);
    scene_->addChild(sprite.get());
    render();
    render();
    EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture \"" + sheet + "\": " + damage.error), 1u);
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 1u) << "one line, once";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSlicesTest,
    ::testing::Values(Damage{"Short", [](std::string& b) { b.resize(b.size() - 10); },
                             "raw RGBA data is 374 bytes, its header says 384"},
                      Damage{"Long", [](std::string& b) { b += "extra"; },
                             "raw RGBA data is 389 bytes, its header says 384"},
                      Damage{"UnknownFlags", [](std::string& b) { b[17] = 1; }, "raw RGBA header has unknown flags"},
                      Damage{"HeaderCutShort", [](std::string& b) { b.resize(12); }, "raw RGBA header cut short"},
                      Damage{"CutWhileRead", {}, "raw RGBA data is 182 bytes, its header says 384", true}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace
}  // namespace rendertest
