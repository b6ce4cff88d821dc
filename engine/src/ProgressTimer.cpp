// The progress sprite: its inner sprite's frame, shown as a pie (radial) or a
// bar growing from the left.
#include "engine/ProgressTimer.h"
#include "engine/DrawList.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

#include "FrameQuad.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Texture coordinates at a point of the quad's rectangle; the mapping is affine.
void uvAt(const FrameQuad& q, Point p, float& u, float& v)
{
    // Only corners 0, 1 and 3 are read: bottom left, bottom right and top left. Both u and v take
    // a term from each axis, so a texture turned by 90 degrees still maps correctly. A rectangle
    // with no width or height uses 0 for that axis instead of dividing by zero.
    const float width = q.local[1].x - q.local[0].x, height = q.local[3].y - q.local[0].y;
    const float s = width != 0 ? (p.x - q.local[0].x) / width : 0.f;
    const float t = height != 0 ? (p.y - q.local[0].y) / height : 0.f;
    u = q.u[0] + (q.u[1] - q.u[0]) * s + (q.u[3] - q.u[0]) * t;
    v = q.v[0] + (q.v[1] - q.v[0]) * s + (q.v[3] - q.v[0]) * t;
}

// Where the ray from the centre at `angle` (radians clockwise from twelve
// o'clock) leaves the rectangle.
Point edgePoint(Point centre, float halfWidth, float halfHeight, float angle)
{
    const float dx = std::sin(angle), dy = std::cos(angle);
    float t = 1e30f;
    // An almost axis-parallel ray never meets one pair of sides, so that division is skipped. Sine
    // and cosine are never both small, so t is always replaced. With half sizes 40 and 20, a
    // quarter turn gives t = 40, the middle of the right side.
    if (std::fabs(dx) > 1e-6f) t = std::min(t, halfWidth / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, halfHeight / std::fabs(dy));
    return {centre.x + dx * t, centre.y + dy * t};
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    if (!sprite) return nullptr;
    return eng::create<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!sprite || !Node::init()) return false;
    sprite_ = sprite;
    setAnchorPoint({0.5f, 0.5f});
    // The size is copied once here; draw() works from the sprite's current frame.
    setContentSize(sprite->getContentSize());
    return true;
}

// draw() relies on this range: a larger value would push the bar past the frame's right edge.
void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.f, 100.f); }

void ProgressTimer::setColor(const Color3B& c)
{
    Node::setColor(c);
    // draw() takes its tint from the inner sprite, so a colour set on this node alone would not
    // show.
    if (sprite_) sprite_->setColor(c);
}

void ProgressTimer::setOpacity(std::uint8_t o)
{
    Node::setOpacity(o);
    if (sprite_) sprite_->setOpacity(o);
}

void ProgressTimer::draw(DrawList& list, const AffineTransform& world, float alpha) const
{
    SpriteFrame* frame = sprite_ ? sprite_->getDisplayFrame() : nullptr;
    if (!frame || !frame->getTexture() || percentage_ <= 0.f) return;
    const FrameQuad q = frameQuad(*frame, sprite_->isFlipX(), sprite_->isFlipY());
    const VertexTint tint = vertexTint(sprite_->getColor(), sprite_->getOpacity(), alpha);
    if (tint.a == 0) return;  // changes no pixel (see FrameQuad.h)
    const float fraction = percentage_ / 100.f;

    auto vertexAt = [&](Point local) {
        float u, v;
        uvAt(q, local, u, v);
        return makeVertex(world.apply(local), u, v, tint);
    };

    if (type_ == Type::Bar) {
        // Texture coordinates are computed at the moved edge too, so the image is cut off, not
        // squeezed. At 25 percent of an 80-point frame, the edge lies 20 points from the left.
        const float right = q.local[0].x + (q.local[1].x - q.local[0].x) * fraction;
        Vertex corners[4] = {vertexAt(q.local[0]), vertexAt({right, q.local[1].y}), vertexAt({right, q.local[2].y}),
                             vertexAt(q.local[3])};
        list.addQuad(frame->getTexture(), corners);
        return;
    }

    // Fan: centre, twelve o'clock, every corner the sweep has passed, the sweep's end.
    const Point centre{(q.local[0].x + q.local[1].x) * 0.5f, (q.local[0].y + q.local[3].y) * 0.5f};
    const float halfWidth = (q.local[1].x - q.local[0].x) * 0.5f, halfHeight = (q.local[3].y - q.local[0].y) * 0.5f;
    const float sweep = fraction * 2.f * kPi;
    // Angle from twelve o'clock to the top right corner; the other three follow by symmetry. Half
    // sizes 40 and 20 give about 63, 117, 243 and 297 degrees.
    const float cornerAngle = std::atan2(halfWidth, halfHeight);
    const float cornerAngles[4] = {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2.f * kPi - cornerAngle};
    const Point cornerPoints[4] = {q.local[2], q.local[1], q.local[0], q.local[3]};  // TR, BR, BL, TL

    // Seven is the most a sweep can need: centre, top, four corners and end point.
    Vertex fan[7];
    std::size_t count = 0;
    fan[count++] = vertexAt(centre);
    fan[count++] = vertexAt({centre.x, centre.y + halfHeight});
    // The angles ascend, so corners join the fan in clockwise order. At 50 percent the sweep is
    // 180 degrees: the two right corners are added, and the fan ends at the bottom middle with
    // five vertices.
    for (int i = 0; i < 4; ++i)
        if (cornerAngles[i] < sweep) fan[count++] = vertexAt(cornerPoints[i]);
    fan[count++] = vertexAt(edgePoint(centre, halfWidth, halfHeight, sweep));
    list.addFan(frame->getTexture(), fan, count);
}

}  // namespace eng
