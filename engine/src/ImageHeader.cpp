/*
 * Reads width and height from the first bytes of a raw RGBA or PNG image, without decoding pixels.
 */
#include "engine/ImageHeader.h"

#include <cstring>

namespace eng {

std::uint32_t readBigEndian32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool readImageHeader(const std::string& bytes, std::uint32_t& width, std::uint32_t& height)
{
    std::size_t at = 0;
    // Sizes are checked first because readBigEndian32 checks no bounds: from 8 the two fields end
    // at byte 16, from 16 at 24.
    if (bytes.size() >= 16 && std::memcmp(bytes.data(), kRawRgbaSignature, sizeof kRawRgbaSignature) == 0)
        at = 8;
    else if (bytes.size() >= 24 && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0 &&
             bytes.compare(12, 4, "IHDR") == 0)
        at = 16;
    else
        return false;
    width = readBigEndian32(bytes, at);
    height = readBigEndian32(bytes, at + 4);
    return true;
}

}  // namespace eng
