// Where a sprite frame's image lies in a node's content box, and which texture
// coordinates its corners take. Shared by Sprite and ProgressTimer.
#pragma once

#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/SpriteFrame.h"

#include <cstdint>

namespace eng {

struct FrameQuad {
    // Corners bottom-left, bottom-right, top-right, top-left.
    Point local[4];  // in the content box, points
    float u[4], v[4];
};

// The frame's trimmed rectangle placed by its offset inside a content box of
// the frame's original size, mirrored by the flips.
FrameQuad frameQuad(const SpriteFrame& frame, bool flipX, bool flipY);

// Tint and opacity of a vertex: node colour, alpha = opacity/255 x inherited alpha.
// The renderer multiplies each texel by the vertex alpha, so a quad whose
// alpha is 0 changes no pixel in either blend mode; nodes leave such quads
// out of the draw list, and a faded-out node costs no draw call.
struct VertexTint {
    std::uint8_t r, g, b, a;
};
VertexTint vertexTint(const Color3B& color, std::uint8_t opacity, float inheritedAlpha);

inline Vertex makeVertex(Point world, float u, float v, VertexTint t)
{
    return {world.x, world.y, u, v, t.r, t.g, t.b, t.a};
}

}  // namespace eng
