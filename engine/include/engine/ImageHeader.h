// The start of the image files textures are read from, PNG and raw RGBA
// (render/ImageFile.h describes the raw form): enough to tell a file's pixel
// size without decoding it, for the texture cache and the renderer alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

inline constexpr char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
inline constexpr char kRawRgbaSignature[8] = {'\x89', 'R', 'G', 'B', 'A', '\r', '\n', '\x1a'};

// The unsigned 32-bit big-endian number at bytes [at, at + 4), which must exist.
std::uint32_t readBigEndian32(const std::string& bytes, std::size_t at);

// Width and height as the header says them, unchecked: a raw RGBA file's (its
// signature, then both), or a PNG's IHDR chunk, which must come first. False
// when `bytes` begin with neither or end before both numbers.
bool readImageHeader(const std::string& bytes, std::uint32_t& width, std::uint32_t& height);

}  // namespace eng
