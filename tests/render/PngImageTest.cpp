// PNG decoding of every colour type the art tools or an editor may write,
// the alpha text chunk, and broken files.
#include "render/PngImage.h"
#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Writes a PNG of any colour type with libpng's plain writer, to memory.
struct RawPng {
    int width, height, colourType, bitDepth;
    // Top row first, all rows equally long, with no padding beyond whole bytes. Samples of 16 bits
    // go high byte first, and pixels smaller than a byte fill it from the top bit down.
    std::vector<std::uint8_t> rows;  // packed rows as libpng takes them
    std::vector<png_color> palette;
    // One alpha per palette entry, counted from entry 0; entries past its end are opaque.
    std::vector<png_byte> paletteAlpha;
    // Being last and having a default, it can be left out of the brace lists below.
    int interlace = PNG_INTERLACE_NONE;
};

// libpng hands over its output in pieces over many calls, so each is appended to the string that
// encode() registered as the I/O pointer.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

std::string encode(const RawPng& raw)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports a failure by jumping back here, where setjmp
    // then returns non-zero. The empty string tells the caller that encoding failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(png, &bytes, appendBytes, nullptr);
    png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colourType, raw.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!raw.palette.empty()) png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
    if (!raw.paletteAlpha.empty())
        png_set_tRNS(png, info, raw.paletteAlpha.data(), static_cast<int>(raw.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    // The row length follows from the data: 13 x 11 RGBA pixels are 572 bytes, so 572 / 11 = 52
    // bytes a row. The size must therefore be a multiple of the height, and the height not zero.
    std::size_t rowBytes = raw.rows.size() / raw.height;
    // One pass for a plain file, seven for Adam7. Every pass is given all the full rows again, and
    // libpng picks out the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < raw.height; ++y) png_write_row(png, raw.rows.data() + y * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

struct DecodeCase {
    // Also becomes the test's name, so it must stay unique once its punctuation is replaced.
    const char* name;
    RawPng raw;
    std::vector<std::uint8_t> rgba;  // expected, 2 x 1 pixels
};

class PngDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PngDecodeTest, EveryColourTypeBecomesEightBitRgba)
{
    const DecodeCase& c = GetParam();
    std::string bytes = encode(c.raw);
    ASSERT_FALSE(bytes.empty());
    eng::RgbaImage image;
    std::string error;
    ASSERT_TRUE(eng::decodePng(bytes, image, error)) << c.name << ": " << error;
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.pixels, c.rgba) << c.name;
    // encode() writes no text chunk, so the decoder has nothing to tell the alpha convention from.
    EXPECT_EQ(image.alpha, eng::PngAlpha::Unstated) << c.name;
}

// In the 1-bit case 0x80 is binary 10000000: the first pixel is 1, white, and the second 0, black.
// The 16-bit case expects the high byte alone, 0xff00 giving 0xff, where exact scaling would give
// 0xfe. The palette case draws entry 1 first: blue, which has no alpha of its own and becomes 255,
// then red with 128.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngDecodeTest,
    ::testing::Values(
        DecodeCase{"rgba8",
                   {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 40, 50, 60, 70, 80}, {}, {}},
                   {10, 20, 30, 40, 50, 60, 70, 80}},
        DecodeCase{"rgb8",
                   {2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}, {}, {}},
                   {10, 20, 30, 255, 40, 50, 60, 255}},
        DecodeCase{"grey8", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200}, {}, {}}, {0, 0, 0, 255, 200, 200, 200, 255}},
        DecodeCase{"grey alpha",
                   {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {90, 10, 180, 255}, {}, {}},
                   {90, 90, 90, 10, 180, 180, 180, 255}},
        DecodeCase{"grey 1 bit", {2, 1, PNG_COLOR_TYPE_GRAY, 1, {0x80}, {}, {}}, {255, 255, 255, 255, 0, 0, 0, 255}},
        DecodeCase{"rgba16",
                   {2,
                    1,
                    PNG_COLOR_TYPE_RGB_ALPHA,
                    16,
                    {0xff, 0, 0x80, 0, 0, 0, 0xff, 0xff, 0, 0, 0, 0, 0x10, 0, 0xff, 0xff},
                    {},
                    {}},
                   {0xff, 0x80, 0, 0xff, 0, 0, 0x10, 0xff}},
        DecodeCase{"palette with transparency",
                   {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {{255, 0, 0}, {0, 0, 255}}, {128}},
                   {0, 0, 255, 255, 255, 0, 0, 128}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) {
        std::string name = info.param.name;
        // GoogleTest allows only letters, digits and underscores here, so "grey 1 bit" becomes
        // "grey_1_bit". The cast matters because isalnum is undefined for negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(PngImage, BrokenDataIsRefusedWithAReason)
{
    RawPng raw{2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}};
    std::string good = encode(raw);
    std::string corrupt = good;
    corrupt[corrupt.size() / 2] ^= 0x5a;  // breaks a chunk's checksum or the compressed data
    // The cuts follow the PNG layout. Byte 20 lies inside the header chunk, whose data starts at
    // byte 16. The closing chunk takes 12 bytes, so dropping 20 also removes the last data chunk's
    // checksum and 4 bytes before it.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"text", "hello, this is not an image"},
        {"signature only", good.substr(0, 8)},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the data", good.substr(0, good.size() - 20)},
        {"corrupted", corrupt},
    };
    for (const auto& c : cases) {
        eng::RgbaImage image;
        std::string error;
        EXPECT_FALSE(eng::decodePng(c.second, image, error)) << c.first;
        EXPECT_FALSE(error.empty()) << c.first;
        EXPECT_TRUE(image.empty()) << c.first;
    }
}

// The decoder reads row by row (so that a worker can be stopped); every pass
// of an interlaced file lands where it belongs.
TEST(PngImage, PlainAndInterlacedFilesDecodeToTheSamePixelsAndAStopEndsDecoding)
{
    // Neither side is a multiple of 8, so Adam7's 8 x 8 pattern is cut off at the right and bottom
    // edges.
    RawPng raw{13, 11, PNG_COLOR_TYPE_RGB_ALPHA, 8, {}, {}, {}};
    // The i / 5 term keeps the bytes from repeating every 256, so a misplaced row or pixel shows
    // up in the comparison.
    for (int i = 0; i < raw.width * raw.height * 4; ++i) raw.rows.push_back(static_cast<std::uint8_t>(i * 7 + i / 5));
    for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
        raw.interlace = interlace;
        const std::string bytes = encode(raw);
        eng::RgbaImage image;
        std::string error;
        const std::atomic<bool> going{false};
        ASSERT_TRUE(eng::decodePng(bytes, image, error, &going)) << "interlace " << interlace << ": " << error;
        EXPECT_EQ(image.pixels, raw.rows) << "interlace " << interlace;

        const std::atomic<bool> stopped{true};
        // The image still holds the pixels of the decode above, so finding it empty afterwards
        // shows that a stopped decode clears its output.
        EXPECT_FALSE(eng::decodePng(bytes, image, error, &stopped)) << "interlace " << interlace;
        EXPECT_EQ(error, "decoding stopped");
        EXPECT_TRUE(image.empty());
    }
}

TEST(PngImage, WrittenFilesReadBackWithTheirAlphaConvention)
{
    const testsupport::TempFolder folder("tobrix-png");
    ASSERT_TRUE(folder.made());
    for (eng::PngAlpha alpha : {eng::PngAlpha::Unstated, eng::PngAlpha::Straight, eng::PngAlpha::Premultiplied}) {
        eng::RgbaImage image;
        image.width = 3;
        image.height = 2;
        image.alpha = alpha;
        // 3 x 2 pixels of 4 bytes, with values from 0 to 230. The same bytes must come back under
        // each convention: writing records the convention but does not convert the colours.
        for (int i = 0; i < 24; ++i) image.pixels.push_back(static_cast<std::uint8_t>(i * 10));
        const std::string path = (folder / "out.png").string();
        std::string error;
        ASSERT_TRUE(eng::writePng(path, image, error)) << error;
        eng::RgbaImage back;
        ASSERT_TRUE(eng::decodePng(testsupport::readFile(path), back, error)) << error;
        EXPECT_EQ(back.width, 3);
        EXPECT_EQ(back.height, 2);
        EXPECT_EQ(back.pixels, image.pixels);
        EXPECT_EQ(back.alpha, alpha);
    }
}

TEST(PngImage, PremultiplyScalesColourByAlphaAndRounds)
{
    eng::RgbaImage image;
    image.width = 4;
    image.height = 1;
    image.alpha = eng::PngAlpha::Straight;
    image.pixels = {255, 255, 255, 0, 255, 128, 0, 128, 200, 100, 50, 255, 10, 20, 30, 1};
    eng::premultiplyAlpha(image);
    // Each colour becomes colour * alpha / 255 and alpha stays as it is: 128 * 128 / 255 = 64.25
    // gives 64, and 30 * 1 / 255 = 0.12 gives 0. Alpha 0 clears the colour, and 255 leaves it
    // unchanged.
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 128, 64, 0, 128, 200, 100, 50, 255, 0, 0, 0, 1};
    EXPECT_EQ(image.pixels, expected);
    // The marker has to change with the pixels, or scaled colours would still be labelled as
    // straight.
    EXPECT_EQ(image.alpha, eng::PngAlpha::Premultiplied);
}

}  // namespace
