#include "FrameQuad.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

FrameQuad frameQuad(const SpriteFrame& frame, bool flipX, bool flipY)
{
    FrameQuad q{};
    const Size content = frame.getOriginalSize();
    const Size trimmed = frame.getTrimmedSize();
    Point offset = frame.getOffset();
    if (flipX) offset.x = -offset.x;
    if (flipY) offset.y = -offset.y;
    const float left = content.width * 0.5f + offset.x - trimmed.width * 0.5f;
    const float bottom = content.height * 0.5f + offset.y - trimmed.height * 0.5f;
    const float right = left + trimmed.width, top = bottom + trimmed.height;
    q.local[0] = {left, bottom};
    q.local[1] = {right, bottom};
    q.local[2] = {right, top};
    q.local[3] = {left, top};

    // Texture coordinates: v = 0 is the texture's top edge, as sheets measure y.
    const Texture* texture = frame.getTexture();
    const Size pixels = texture ? texture->pixelSize() : Size();
    const float tw = pixels.width > 0 ? pixels.width : 1.f, th = pixels.height > 0 ? pixels.height : 1.f;
    const Rect& r = frame.getPixelRect();
    const float x0 = r.origin.x / tw, y0 = r.origin.y / th;
    if (!frame.isRotated()) {
        const float x1 = (r.origin.x + r.size.width) / tw, y1 = (r.origin.y + r.size.height) / th;
        const float u[4] = {x0, x1, x1, x0}, v[4] = {y1, y1, y0, y0};
        std::copy(u, u + 4, q.u);
        std::copy(v, v + 4, q.v);
    } else {
        // Stored turned 90° clockwise: the upright top edge is the stored right
        // edge, so the region is size.height wide and size.width tall.
        const float x1 = (r.origin.x + r.size.height) / tw, y1 = (r.origin.y + r.size.width) / th;
        const float u[4] = {x0, x0, x1, x1}, v[4] = {y0, y1, y1, y0};
        std::copy(u, u + 4, q.u);
        std::copy(v, v + 4, q.v);
    }
    // A flip mirrors the image inside its (already mirrored) rectangle.
    auto swapCorners = [&q](int a, int b) {
        std::swap(q.u[a], q.u[b]);
        std::swap(q.v[a], q.v[b]);
    };
    if (flipX) {
        swapCorners(0, 1);
        swapCorners(3, 2);
    }
    if (flipY) {
        swapCorners(0, 3);
        swapCorners(1, 2);
    }
    return q;
}

VertexTint vertexTint(const Color3B& color, std::uint8_t opacity, float inheritedAlpha)
{
    float alpha = std::clamp(inheritedAlpha, 0.f, 1.f) * (opacity / 255.f);
    return {color.r, color.g, color.b, static_cast<std::uint8_t>(std::lround(alpha * 255.f))};
}

}  // namespace eng
