/*
 * Recognises raw RGBA files by their leading signature, reads and writes that format, and hands
 * every other image file to the PNG decoder. decodeImageFile makes the choice; the raw path checks
 * the header, then the payload's length, and only then copies pixels. Decoding failures return
 * false with the reason in `error`. No state is kept between calls.
 */
#include "render/ImageFile.h"

#include "engine/ImageHeader.h"

#include <cstdint>
#include <cstring>

namespace eng {
namespace {

// Keeps the conversions to int lossless and four-byte pixels within 1 GiB (16384 * 16384 * 4).
constexpr std::uint32_t kLargestSide = 16384;  // as for a PNG

void putBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    // Highest byte first: 640 (0x280) is stored as 00 00 02 80. The string must already reach `at
    // + 4`.
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
}

}  // namespace

bool isRawRgba(const std::string& bytes)
{
    // The length test comes first so memcmp cannot read past a short file.
    return bytes.size() >= sizeof kRawRgbaSignature &&
           std::memcmp(bytes.data(), kRawRgbaSignature, sizeof kRawRgbaSignature) == 0;
}

bool imageFileSize(const std::string& bytes, int& width, int& height)
{
    std::uint32_t w = 0, h = 0;
    // A raw file cut off after its height but before its flags is refused too. Failure leaves
    // `width` and `height` as they were.
    if (!readImageHeader(bytes, w, h) || (isRawRgba(bytes) && bytes.size() < kRawRgbaHeaderBytes)) return false;
    if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool readRawRgbaHeader(const std::string& bytes, RawRgbaHeader& header, std::string& error)
{
    header = RawRgbaHeader{};
    if (!isRawRgba(bytes)) {
        error = "not a raw RGBA file";
        return false;
    }
    if (bytes.size() < kRawRgbaHeaderBytes) {
        error = "raw RGBA header cut short";
        return false;
    }
    const std::uint32_t width = readBigEndian32(bytes, 8);
    const std::uint32_t height = readBigEndian32(bytes, 12);
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) {
        error = "image size out of range";
        return false;
    }
    const auto alpha = static_cast<unsigned char>(bytes[16]);
    // Byte 16 is 0 for unstated alpha, 1 premultiplied, 2 straight. Other values, or a nonzero
    // byte in 17 to 19, fail rather than being misread.
    if (alpha > 2 || bytes[17] != 0 || bytes[18] != 0 || bytes[19] != 0) {
        error = "raw RGBA header has unknown flags";
        return false;
    }
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    header.alpha = alpha == 1 ? PngAlpha::Premultiplied : alpha == 2 ? PngAlpha::Straight : PngAlpha::Unstated;
    return true;
}

std::string rawRgbaSizeError(std::size_t dataBytes, std::size_t pixelBytes)
{
    return "raw RGBA data is " + std::to_string(dataBytes) + " bytes, its header says " + std::to_string(pixelBytes);
}

bool decodeRawRgba(const std::string& bytes, RgbaImage& image, std::string& error)
{
    image = RgbaImage{};
    RawRgbaHeader header;
    if (!readRawRgbaHeader(bytes, header, error)) return false;
    const std::size_t pixelBytes = header.pixelBytes();
    // The header check guarantees the size, so the subtraction cannot wrap. Surplus bytes fail
    // just as missing ones do.
    if (bytes.size() - kRawRgbaHeaderBytes != pixelBytes) {
        error = rawRgbaSizeError(bytes.size() - kRawRgbaHeaderBytes, pixelBytes);
        return false;
    }
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(bytes.data()) + kRawRgbaHeaderBytes;
    image.pixels.assign(pixels, pixels + pixelBytes);  // one copy, no zeroing first
    image.width = header.width;
    image.height = header.height;
    image.alpha = header.alpha;
    return true;
}

// The image needs sides of 1 to 16384 and pixels that fill them exactly, or decodeRawRgba refuses
// the result.
std::string encodeRawRgba(const RgbaImage& image)
{
    // The zero fill also supplies bytes 17 to 19, which the reader requires to be zero.
    std::string bytes(kRawRgbaHeaderBytes, '\0');
    std::memcpy(&bytes[0], kRawRgbaSignature, sizeof kRawRgbaSignature);
    putBigEndian32(bytes, 8, static_cast<std::uint32_t>(image.width));
    putBigEndian32(bytes, 12, static_cast<std::uint32_t>(image.height));
    bytes[16] = static_cast<char>(image.alpha == PngAlpha::Premultiplied ? 1
                                  : image.alpha == PngAlpha::Straight    ? 2
                                                                         : 0);
    bytes.append(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size());
    return bytes;
}

// `stop` reaches only the PNG decoder; a raw decode runs to its end.
bool decodeImageFile(const std::string& bytes, RgbaImage& image, std::string& error, const std::atomic<bool>* stop)
{
    if (isRawRgba(bytes)) return decodeRawRgba(bytes, image, error);
    const bool ok = decodePng(bytes, image, error, stop);
    // Matches decodePng's message word for word, so the two texts must change together.
    if (!ok && error == "not a PNG file") error = "neither a PNG nor a raw RGBA file";
    return ok;
}

}  // namespace eng
