// Reads a raw RGBA file (render/ImageFile.h) a slice at a time, each slice
// straight into the image's pixels: a thread that must not stall for a whole
// sheet (a browser page's only one) spreads its read across frames, and the
// bytes are copied once, from the file into the pixels. A file of another
// kind, or a file source that reads whole files only, is left to be read
// whole (Step::NotSliced).
#pragma once

#include "render/ImageFile.h"
#include "render/PngImage.h"

#include <cstddef>
#include <string>

namespace eng {

class SlicedImageRead {
public:
    enum class Step { More, Done, Failed, NotSliced };

    // `path`: a full path, as FileUtils::fullPathForFilename gives it.
    explicit SlicedImageRead(std::string path) : path_(std::move(path)) {}

    // Reads at most `budget` bytes of pixels (at least one), its header too
    // the first time. Done: image() holds them all; Failed: error() says why.
    Step step(std::size_t budget);
    RgbaImage& image() { return image_; }
    const std::string& error() const { return error_; }
    // Bytes of pixels held so far.
    std::size_t heldBytes() const { return image_.pixels.size(); }

private:
    Step fail(std::string error);
    std::string path_;
    RawRgbaHeader header_;
    bool headerRead_ = false;
    RgbaImage image_;
    std::string error_;
};

}  // namespace eng
