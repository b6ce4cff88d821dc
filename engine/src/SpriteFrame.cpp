// Sprite frames: a texture rectangle with its offset and sizes in points.
#include "engine/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixelRect, bool rotated, const Point& offsetPoints,
                                 const Size& originalSizePoints, float pixelsPerPoint)
{
    auto* frame = new SpriteFrame;
    frame->texture_ = texture;
    frame->pixelRect_ = pixelRect;
    frame->rotated_ = rotated;
    frame->offset_ = offsetPoints;
    frame->originalSize_ = originalSizePoints;
    // Zero and negative scales become 1, so getTrimmedSize() can divide without a check.
    frame->pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.f;
    // The pool releases the creation reference when drained; a caller keeping the frame longer
    // must hold its own.
    frame->autorelease();
    return frame;
}

Size SpriteFrame::getTrimmedSize() const
{
    // A 64 by 32 pixel rectangle at scale 2 gives 32 by 16 points.
    return {pixelRect_.size.width / pixelsPerPoint_, pixelRect_.size.height / pixelsPerPoint_};
}

}  // namespace eng
