/*
 * Decodes PNG bytes held in memory to RGBA pixels, and writes RGBA pixels to PNG files. decodePng
 * and writePng own the libpng structs, the row pointers and the error sink; decodeInto and
 * encodeInto make the libpng calls between setup and cleanup. An error there, raised by libpng or
 * through png_error, leaves its message in the sink and jumps back to the setjmp, which returns
 * false. The owner then destroys the structs and passes the message on.
 */
#include "render/PngImage.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace eng {
namespace {

// libpng reports errors through a callback that must not return; it jumps
// back to the setjmp in the calling function after keeping the message.
struct PngErrorSink {
    // Stays empty when libpng gave no message, and the callers then report that the decoder or
    // encoder cannot start.
    char message[256] = "";
};

void onPngError(png_structp png, png_const_charp message)
{
    auto* sink = static_cast<PngErrorSink*>(png_get_error_ptr(png));
    if (sink) std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

struct MemoryReader {
    const std::string* bytes;
    std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // The offset never passes the size, so the subtraction cannot wrap. With 10 bytes left, a
    // request for 12 is an error, not a short read.
    if (reader->bytes->size() - reader->offset < length) png_error(png, "PNG data ends early");
    std::memcpy(out, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
}

// Returns the first "alpha" text with a known value, or `current` when there is none, so that
// calls can be chained.
PngAlpha alphaFromText(png_structp png, png_infop info, PngAlpha current)
{
    png_textp texts = nullptr;
    int count = 0;
    if (!info || png_get_text(png, info, &texts, &count) <= 0) return current;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(texts[i].key, "alpha") != 0 || !texts[i].text) continue;
        if (std::strcmp(texts[i].text, "premultiplied") == 0) return PngAlpha::Premultiplied;
        if (std::strcmp(texts[i].text, "straight") == 0) return PngAlpha::Straight;
    }
    return current;
}

constexpr png_uint_32 kRowsBetweenStopChecks = 64;

// Runs libpng's decoder; kept free of C++ objects with destructors because
// an error leaves it by longjmp.
bool decodeInto(png_structp png, png_infop info, png_infop endInfo, MemoryReader* reader, RgbaImage* image,
                std::vector<png_bytep>* rows, const std::atomic<bool>* stop)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, reader, readFromMemory);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    // Checked before the pixels are allocated: the limit keeps them within 16384 * 16384 * 4
    // bytes, 1 GiB.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) png_error(png, "image size out of range");

    png_set_expand(png);  // palette, low-depth grey and tRNS become full RGB(A)
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // An image with neither an alpha channel nor tRNS gets an alpha of 255; with tRNS,
    // png_set_expand already makes the channel.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // 7 passes for an interlaced file, 1 otherwise. Has to come before png_read_update_info, which
    // settles the row layout checked below.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) png_error(png, "unexpected row layout");

    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->pixels.resize(static_cast<std::size_t>(width) * height * 4);
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = &image->pixels[static_cast<std::size_t>(y) * width * 4];
    // What png_read_image does, row by row, so that a stop is seen.
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass visits the same rows again and adds its pixels to those already there. With a
        // height of 200, `stop` is looked at on rows 0, 64, 128 and 192 of each pass.
        for (png_uint_32 y = 0; y < height; ++y) {
            if (stop && y % kRowsBetweenStopChecks == 0 && stop->load(std::memory_order_relaxed))
                png_error(png, "decoding stopped");
            png_read_row(png, (*rows)[y], nullptr);
        }
    }
    png_read_end(png, endInfo);
    // Text chunks may stand before or after the pixels. What `info` holds is the fallback for
    // `endInfo`, so a known value after the pixels wins.
    image->alpha = alphaFromText(png, endInfo, alphaFromText(png, info, PngAlpha::Unstated));
    return true;
}

bool encodeInto(png_structp png, png_infop info, std::FILE* file, const RgbaImage* image, std::vector<png_bytep>* rows,
                png_textp text)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    // Screenshots are written while a script waits: one filter and a light
    // compression write a frame four times faster than libpng's default
    // search of every filter at level 6, for a file about a tenth larger.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Set before png_write_info, so that the chunk is written ahead of the pixels.
    if (text) png_set_text(png, info, text, 1);
    png_write_info(png, info);
    png_write_image(png, rows->data());
    png_write_end(png, info);
    return true;
}

}  // namespace

bool decodePng(const std::string& bytes, RgbaImage& image, std::string& error, const std::atomic<bool>* stop)
{
    image = RgbaImage{};
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    PngErrorSink sink;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_infop endInfo = png ? png_create_info_struct(png) : nullptr;
    // Starts at 0: the signature check above consumed nothing, and libpng reads those 8 bytes
    // again itself.
    MemoryReader reader{&bytes, 0};
    std::vector<png_bytep> rows;
    bool ok = png && info && endInfo && decodeInto(png, info, endInfo, &reader, &image, &rows, stop);
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, endInfo ? &endInfo : nullptr);
    if (!ok) {
        error = sink.message[0] ? sink.message : "cannot start the PNG decoder";
        // decodeInto may have sized the image and filled some rows before it failed.
        image = RgbaImage{};
    }
    return ok;
}

bool writePng(const std::string& path, const RgbaImage& image, std::string& error)
{
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        error = "image has no pixels";
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.at(0, y));  // libpng does not write through them

    char key[] = "alpha";
    char premultiplied[] = "premultiplied";
    char straight[] = "straight";
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = key;
    text.text = image.alpha == PngAlpha::Premultiplied ? premultiplied : straight;

    PngErrorSink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info &&
              encodeInto(png, info, file.get(), &image, &rows, image.alpha == PngAlpha::Unstated ? nullptr : &text);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closed by hand because buffered bytes may fail to reach the file only now; release() keeps
    // the unique_ptr from closing it twice. When encoding failed too, its message is the one
    // reported.
    if (std::fclose(file.release()) != 0 && ok) {
        error = "cannot finish writing " + path;
        return false;
    }
    if (!ok) error = sink.message[0] ? sink.message : "cannot start the PNG encoder";
    return ok;
}

// Does not look at image.alpha: a second call would darken the colours again, so the caller must
// know they are still straight.
void premultiplyAlpha(RgbaImage& image)
{
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        unsigned a = image.pixels[i + 3];
        // Adding 127 rounds to the nearest: 100 at alpha 127 gives 12827 / 255 = 50, where plain
        // division gives 49. Alpha 255 leaves a colour unchanged and alpha 0 makes it 0.
        for (int c = 0; c < 3; ++c)
            image.pixels[i + c] = static_cast<std::uint8_t>((image.pixels[i + c] * a + 127) / 255);
    }
    image.alpha = PngAlpha::Premultiplied;
}

}  // namespace eng
