// A frame's quads and fans, merged into one command per run of equal texture
// and blend mode.
#include "engine/DrawList.h"

#include "engine/Log.h"

#include <limits>

namespace eng {
namespace {

// Indices are 16-bit; geometry past that many vertices cannot be addressed.
constexpr std::size_t kMaxVertices = std::numeric_limits<std::uint16_t>::max() + std::size_t{1};

// Indices run from 0 to 65535, so exactly 65536 vertices fit. With 65534 present, a quad is
// refused whole, though a triangle would be refused too and only later frames start afresh after
// clear().
bool roomFor(std::size_t present, std::size_t more)
{
    if (present + more <= kMaxVertices) return true;
    static bool reported = false;  // once, not every frame
    if (!reported) logLine("DrawList: more than 65536 vertices in one frame; the rest is not drawn");
    reported = true;
    return false;
}

}  // namespace

void DrawList::clear()
{
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

// Must run before the shape's indices are appended, since the current index count becomes the
// command's start. Only the last command is compared: textures A, B, A give three commands, which
// preserves the drawing order.
void DrawList::beginCommand(const Texture* texture, BlendMode blend)
{
    if (!commands_.empty() && commands_.back().texture == texture && commands_.back().blend == blend) return;
    commands_.push_back(DrawCommand{texture, blend, static_cast<std::uint32_t>(indices_.size()), 0});
}

void DrawList::addQuad(const Texture* texture, const Vertex (&corners)[4], BlendMode blend)
{
    // Checked before beginCommand() so that a refused quad leaves no empty command behind.
    if (!roomFor(vertices_.size(), 4)) return;
    beginCommand(texture, blend);
    const auto base = static_cast<std::uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must go round the
    // outline in order. With base 8 the indices are 8, 9, 10 and 10, 11, 8.
    const std::uint16_t quad[6] = {base,
                                   static_cast<std::uint16_t>(base + 1),
                                   static_cast<std::uint16_t>(base + 2),
                                   static_cast<std::uint16_t>(base + 2),
                                   static_cast<std::uint16_t>(base + 3),
                                   base};
    indices_.insert(indices_.end(), quad, quad + 6);
    commands_.back().indexCount += 6;
}

void DrawList::addFan(const Texture* texture, const Vertex* vertices, std::size_t count, BlendMode blend)
{
    if (!vertices || count < 3 || !roomFor(vertices_.size(), count)) return;
    beginCommand(texture, blend);
    const auto base = static_cast<std::uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    // Every triangle starts at the first vertex. Five vertices give (0,1,2), (0,2,3) and (0,3,4),
    // which is 3 * (5 - 2) = 9 indices, the amount added to the command below.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(static_cast<std::uint16_t>(base + i));
        indices_.push_back(static_cast<std::uint16_t>(base + i + 1));
    }
    commands_.back().indexCount += static_cast<std::uint32_t>(3 * (count - 2));
}

}  // namespace eng
