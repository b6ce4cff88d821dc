// 8-bit RGBA images read from and written to PNG files with libpng.
//
// Rows are stored top row first, four bytes per pixel. A PNG may say how its
// colour relates to its alpha with a text chunk "alpha": "premultiplied" or
// "straight"; `alpha` reports what the file said.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class PngAlpha { Unstated, Premultiplied, Straight };

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, top row first
    PngAlpha alpha = PngAlpha::Unstated;

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Decodes PNG bytes of any colour type and bit depth to 8-bit RGBA.
// False, with the reason in `error`, when the bytes are not a usable PNG, or
// when `stop` is given and becomes true before the decoding is done (checked
// every few rows: a worker asked to stop does not finish a big sheet).
bool decodePng(const std::string& bytes, RgbaImage& image, std::string& error, const std::atomic<bool>* stop = nullptr);

// Writes the image as an RGBA PNG (with the "alpha" text chunk unless Unstated).
// False, with the reason in `error`, when the file cannot be written.
bool writePng(const std::string& path, const RgbaImage& image, std::string& error);

// Multiplies colour by alpha in place (straight -> premultiplied).
void premultiplyAlpha(RgbaImage& image);

}  // namespace eng
