// Raw RGBA files (pixels decoded already, as a web page hands them over):
// read back as they were written, told apart from PNGs by their signature,
// broken headers refused with a reason, and drawn as their PNG is.
#include "RenderFixture.h"

#include "Files.h"
#include "render/ImageFile.h"

#include <fstream>

namespace rendertest {
namespace {

// The same eight bytes serve each alpha mode: in the second pixel no colour value exceeds its
// alpha of 40, so they are valid as premultiplied and as straight data. Both sides are small,
// which leaves the upper size bytes of an encoded header at zero for the broken-header cases to
// change one at a time.
eng::RgbaImage twoByOne(eng::PngAlpha alpha)
{
    eng::RgbaImage image;
    image.width = 2;
    image.height = 1;
    image.pixels = {255, 0, 0, 255, 10, 20, 30, 40};
    image.alpha = alpha;
    return image;
}

TEST(ImageFile, RawRgbaReadsBackItsPixelsSizeAndAlphaAsThePngOfTheSameImageDoes)
{
    const testsupport::TempFolder folder("tobrix-image-file");
    for (eng::PngAlpha alpha : {eng::PngAlpha::Unstated, eng::PngAlpha::Premultiplied, eng::PngAlpha::Straight}) {
        SCOPED_TRACE(static_cast<int>(alpha));
        const eng::RgbaImage written = twoByOne(alpha);
        const std::string raw = eng::encodeRawRgba(written);
        // Two pixels of four bytes each follow the header, hence the 8.
        EXPECT_EQ(raw.size(), eng::kRawRgbaHeaderBytes + 8);
        EXPECT_TRUE(eng::isRawRgba(raw));

        eng::RgbaImage fromRaw;
        std::string error;
        ASSERT_TRUE(eng::decodeImageFile(raw, fromRaw, error)) << error;
        EXPECT_EQ(fromRaw.width, 2);
        EXPECT_EQ(fromRaw.height, 1);
        EXPECT_EQ(fromRaw.pixels, written.pixels);
        // The alpha mode must survive the raw round trip in its own right, since the pixel bytes
        // are identical on all three passes and could not reveal a lost mode.
        EXPECT_EQ(fromRaw.alpha, alpha);

        // The PNG of the same image, through the same reader.
        const std::string path = folder.path() + "/image.png";
        ASSERT_TRUE(eng::writePng(path, written, error)) << error;
        eng::RgbaImage fromPng;
        ASSERT_TRUE(eng::decodeImageFile(testsupport::readFile(path), fromPng, error)) << error;
        EXPECT_FALSE(eng::isRawRgba(testsupport::readFile(path)));
        // Only the pixels are compared with the PNG's; the alpha mode read from the PNG is not
        // checked here.
        EXPECT_EQ(fromPng.pixels, fromRaw.pixels);
    }
}

// One way to spoil a good file. A non-zero `size` resizes it and leaves `at` and `value` unused; a
// zero `size` overwrites the single byte at `at`.
struct BrokenRaw {
    const char* what;
    std::size_t at;  // the byte changed (or, with `size`, the file cut or grown to `size`)
    char value;
    std::size_t size;
    const char* error;
};

TEST(ImageFile, BrokenRawRgbaIsRefusedWithAReason)
{
    const std::string good = eng::encodeRawRgba(twoByOne(eng::PngAlpha::Unstated));
    // Offsets follow the header's layout: width in bytes 8 to 11 and height in 12 to 15, most
    // significant byte first, then alpha at 16. The good width is 2, so 0x40 in byte 10 gives
    // 0x4002 = 16386, and 1 in byte 8 gives 0x01000002 = 2^24 + 2.
    const BrokenRaw cases[] = {
        {"header cut short", 0, 0, 12, "raw RGBA header cut short"},
        {"width 0", 11, 0, 0, "image size out of range"},
        {"height 0", 15, 0, 0, "image size out of range"},
        {"width 2^24 + 2", 8, 1, 0, "image size out of range"},
        {"width over 16384 (16386)", 10, 0x40, 0, "image size out of range"},
        {"alpha 3", 16, 3, 0, "raw RGBA header has unknown flags"},
        {"a reserved byte set", 19, 1, 0, "raw RGBA header has unknown flags"},
        {"a pixel short", 0, 0, good.size() - 1, "raw RGBA data is 7 bytes, its header says 8"},
        {"the header alone", 0, 0, eng::kRawRgbaHeaderBytes, "raw RGBA data is 0 bytes, its header says 8"},
        {"a byte after the pixels", 0, 0, good.size() + 1, "raw RGBA data is 9 bytes, its header says 8"},
    };
    for (const BrokenRaw& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        if (c.size)
            bytes.resize(c.size, '\0');
        else
            bytes[c.at] = c.value;
        // Starts out holding a picture, so that the emptiness checks below show the failed decode
        // cleared it.
        eng::RgbaImage image = twoByOne(eng::PngAlpha::Straight);
        std::string error;
        EXPECT_FALSE(eng::decodeImageFile(bytes, image, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(image.empty()) << "nothing of a refused file is kept";
        EXPECT_TRUE(image.pixels.empty());
    }

    // The largest size a header may claim, in a tiny file: refused by its size, nothing allocated for it.
    std::string huge = good;
    // The explicit length of 8 is needed because the literal contains zero bytes, at which a plain
    // C string would end. 16384 is still within the limit, so the refusal has to come from
    // comparing lengths: 16384 x 16384 x 4 = 1073741824 bytes claimed against 8 present.
    huge.replace(8, 8, std::string("\0\0\x40\0\0\0\x40\0", 8));  // 16384 x 16384
    eng::RgbaImage image;
    std::string error;
    EXPECT_FALSE(eng::decodeImageFile(huge, image, error));
    EXPECT_EQ(error, "raw RGBA data is 8 bytes, its header says 1073741824");

    EXPECT_FALSE(eng::decodeImageFile("GIF89a, not a picture we read", image, error));
    EXPECT_EQ(error, "neither a PNG nor a raw RGBA file");
}

// The size a texture's storage will take, read from the file's header before
// it is decoded: the same as the decoded image's, for both kinds of file.
TEST(ImageFile, TheSizeInAHeaderIsTheDecodedImagesAndABrokenHeaderGivesNone)
{
    const testsupport::TempFolder folder("tobrix-image-size");
    eng::RgbaImage tall;
    tall.width = 3;
    tall.height = 700;
    // Width and height differ widely, so swapping them when reading a header would show.
    tall.pixels.assign(3 * 700 * 4, 200);
    const std::string pngPath = folder.path() + "/tall.png";
    std::string error;
    ASSERT_TRUE(eng::writePng(pngPath, tall, error)) << error;
    const std::string png = testsupport::readFile(pngPath);
    const std::string raw = eng::encodeRawRgba(tall);

    struct Case {
        const char* what;
        std::string bytes;
        bool known;
    };
    std::string wide = raw;
    // 0x4001 is 16385, one more than the largest width accepted.
    wide.replace(8, 4, std::string("\0\0\x40\x01", 4));  // 16385 wide
    std::string pngNoIhdr = png;
    pngNoIhdr[12] = 'X';
    // The 20 bytes kept of the cut PNG end just after its width, before the four bytes of its
    // height.
    const Case cases[] = {
        {"a PNG", png, true},
        {"a raw RGBA file", raw, true},
        {"a PNG cut inside its header", png.substr(0, 20), false},
        {"a raw RGBA header cut short", raw.substr(0, eng::kRawRgbaHeaderBytes - 1), false},
        {"a PNG whose first chunk is not IHDR", pngNoIhdr, false},
        {"a raw RGBA file wider than any texture", wide, false},
        {"neither", "GIF89a, not a picture we read", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No image has a side of -1, so a value left untouched can be told from one that was
        // written.
        int width = -1, height = -1;
        EXPECT_EQ(eng::imageFileSize(c.bytes, width, height), c.known);
        if (c.known) {
            EXPECT_EQ(width, 3);
            EXPECT_EQ(height, 700);
        } else {
            EXPECT_EQ(width, -1) << "left as it was";
            EXPECT_EQ(height, -1);
        }
    }
}

TEST_F(RenderTest, ARawRgbaTextureDrawsAsItsPngAndABrokenOneIsLoggedAndSkipped)
{
    // A straight half-transparent texel over black, as a raw file and as a PNG, side by side.
    eng::RgbaImage straight;
    straight.width = straight.height = 1;
    straight.pixels = {200, 100, 50, 51};
    straight.alpha = eng::PngAlpha::Straight;
    const std::string rawPath = folder_.path() + "/raw.png";  // the name does not matter, the bytes do
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // anything reads it.
    std::ofstream(rawPath, std::ios::binary) << eng::encodeRawRgba(straight);
    const std::string pngPath = writePng("texel.png", 1, 1, {{200, 100, 50, 51}}, eng::PngAlpha::Straight);
    std::string broken = eng::encodeRawRgba(straight);
    // Drops one of the texel's four bytes but leaves the header whole, so the size can still be
    // read and only decoding fails.
    broken.pop_back();
    const std::string brokenPath = folder_.path() + "/broken-raw.png";
    std::ofstream(brokenPath, std::ios::binary) << broken;

    eng::Scene* scene = runNewScene();
    // Each texel is scaled to 16 x 16 around its centre, so the three squares do not overlap and
    // each sampled pixel belongs to one sprite.
    const eng::Point centres[] = {{16, 32}, {48, 32}, {32, 56}};
    const std::string paths[] = {rawPath, pngPath, brokenPath};
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frameOf(paths[i]));
        ASSERT_NE(sprite, nullptr) << paths[i] << ": its size is read from the header";
        sprite->setScale(16);
        sprite->setPosition(centres[i].x, centres[i].y);
        scene->addChild(sprite);
    }
    const eng::RgbaImage frame = render();
    // Alpha 51 of 255 is 0.2, and over black that leaves 200, 100, 50 as 40, 20, 10.
    EXPECT_TRUE(colourNear(pixel(frame, 16, 32), {40, 20, 10, 255}));
    EXPECT_TRUE(colourNear(pixel(frame, 48, 32), {40, 20, 10, 255}));
    EXPECT_TRUE(colourNear(pixel(frame, 32, 56), kBlack)) << "the broken file draws nothing";
    EXPECT_EQ(platform_->logCount("TextureLoader: cannot load texture \"" + brokenPath +
                                  "\": raw RGBA data is 3 bytes, its header says 4"),
              1u);
    // Together with the exact message above, this shows that the loader logged nothing else, for
    // the two good files included.
    EXPECT_EQ(platform_->logCount("TextureLoader:"), 1u);
    EXPECT_EQ(platform_->logCount("TextureCache:"), 0u);
}

}  // namespace
}  // namespace rendertest
