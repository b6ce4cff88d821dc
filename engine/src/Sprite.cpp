// Sprites: one sprite frame (or nothing) in a content box of the frame's
// original size.
#include "engine/Sprite.h"
#include "engine/DrawList.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

#include "FrameQuad.h"

namespace eng {

Sprite* Sprite::create() { return eng::create<Sprite>(); }

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) return nullptr;
    return eng::create<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    return createWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name));
}

bool Sprite::init()
{
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// Calls Sprite::init directly: a subclass's init() may itself call
// initWithSpriteFrame, and a virtual call here would recurse.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame || !Sprite::init()) return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    frame_ = frame;
    if (frame) setContentSize(frame->getOriginalSize());
}

void Sprite::draw(DrawList& list, const AffineTransform& world, float alpha) const
{
    if (!frame_ || !frame_->getTexture()) return;
    const FrameQuad q = frameQuad(*frame_, flipX_, flipY_);
    const VertexTint tint = vertexTint(getColor(), getOpacity(), alpha);
    if (tint.a == 0) return;  // changes no pixel (see FrameQuad.h): no quad, no draw call
    Vertex corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = makeVertex(world.apply(q.local[i]), q.u[i], q.v[i], tint);
    list.addQuad(frame_->getTexture(), corners);
}

}  // namespace eng
