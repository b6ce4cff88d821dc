/*
 * Reads a raw RGBA file across several step() calls. The first call checks the header and the
 * file's size, then each call appends one slice to image_.pixels, whose size is also the record of
 * how far the read has come. A failure drops the pixels held so far.
 */
#include "render/SlicedImageRead.h"

#include "engine/FileUtils.h"

#include <algorithm>
#include <utility>

namespace eng {

SlicedImageRead::Step SlicedImageRead::fail(std::string error)
{
    error_ = std::move(error);
    image_ = RgbaImage{};
    return Step::Failed;
}

SlicedImageRead::Step SlicedImageRead::step(std::size_t budget)
{
    const FileUtils& files = FileUtils::instance();
    std::size_t got = 0, fileBytes = 0;
    if (!headerRead_) {
        std::string header(kRawRgbaHeaderBytes, '\0');
        if (!files.readRange(path_, 0, header.size(), &header[0], got, fileBytes)) return Step::NotSliced;
        // A file shorter than the header leaves only its real bytes to be checked.
        header.resize(got);
        if (!isRawRgba(header)) return Step::NotSliced;  // a PNG: decoded from its whole file
        std::string error;
        if (!readRawRgbaHeader(header, header_, error)) return fail(error);
        if (fileBytes - kRawRgbaHeaderBytes != header_.pixelBytes())
            return fail(rawRgbaSizeError(fileBytes - kRawRgbaHeaderBytes, header_.pixelBytes()));
        headerRead_ = true;
        image_.width = header_.width;
        image_.height = header_.height;
        image_.alpha = header_.alpha;
        image_.pixels.reserve(header_.pixelBytes());  // one block; each slice zeroes and fills only its own part
    }
    const std::size_t at = image_.pixels.size();
    // A budget of 0 still reads one byte, and a huge one stops at the end: 400 bytes of pixels at
    // a budget of 150 take slices of 150, 150 and 100.
    const std::size_t count = std::min(std::max<std::size_t>(budget, 1), header_.pixelBytes() - at);
    image_.pixels.resize(at + count);
    if (!files.readRange(path_, kRawRgbaHeaderBytes + at, count, reinterpret_cast<char*>(image_.pixels.data() + at),
                         got, fileBytes))
        return fail("cannot read the file");
    if (got != count || fileBytes - kRawRgbaHeaderBytes != header_.pixelBytes())  // changed since its header was read
        return fail(rawRgbaSizeError(fileBytes - std::min(fileBytes, kRawRgbaHeaderBytes), header_.pixelBytes()));
    return image_.pixels.size() == header_.pixelBytes() ? Step::Done : Step::More;
}

}  // namespace eng
