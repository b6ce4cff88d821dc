// The image files textures are read from: PNG, or raw RGBA.
//
// Raw RGBA is for pixels that were decoded already (a web page hands the game
// the pictures the browser decoded): reading it is one copy, where libpng
// would spend tens of milliseconds on a big sheet even when it is stored
// uncompressed. Its 20-byte header, then its rows:
//   bytes 0-7    0x89 'R' 'G' 'B' 'A' '\r' '\n' 0x1a
//   bytes 8-15   width, height: unsigned 32-bit, big-endian, 1 to 16384 each
//   byte 16      alpha: 0 unstated, 1 premultiplied, 2 straight (as PNG's "alpha" text chunk)
//   bytes 17-19  zero
//   then         width * height * 4 bytes, rows top first; nothing after them
#pragma once

#include "render/PngImage.h"

#include <atomic>
#include <string>

namespace eng {

constexpr std::size_t kRawRgbaHeaderBytes = 20;

// Whether `bytes` begin with the raw RGBA signature.
bool isRawRgba(const std::string& bytes);

// What a raw RGBA file's header says.
struct RawRgbaHeader {
    int width = 0, height = 0;
    PngAlpha alpha = PngAlpha::Unstated;
    std::size_t pixelBytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
};

// Reads the header at the start of `bytes` (the rest may be left out). False,
// with the reason in `error`, when it is not one described above.
bool readRawRgbaHeader(const std::string& bytes, RawRgbaHeader& header, std::string& error);

// The reason given for a file with `dataBytes` after its header where the header says `pixelBytes`.
std::string rawRgbaSizeError(std::size_t dataBytes, std::size_t pixelBytes);

// Reads a raw RGBA file. False, with the reason in `error`, when its header or
// size is not one described above.
bool decodeRawRgba(const std::string& bytes, RgbaImage& image, std::string& error);

// The width and height a PNG's header or a raw RGBA file's header gives,
// without decoding; false when `bytes` begin with neither or are cut short.
bool imageFileSize(const std::string& bytes, int& width, int& height);

// A raw RGBA file of `image`.
std::string encodeRawRgba(const RgbaImage& image);

// A PNG or a raw RGBA file, told apart by their signatures; `stop` as decodePng's.
bool decodeImageFile(const std::string& bytes, RgbaImage& image, std::string& error,
                     const std::atomic<bool>* stop = nullptr);

}  // namespace eng
