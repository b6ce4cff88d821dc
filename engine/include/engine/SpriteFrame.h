// A sprite frame: a rectangle of a texture, possibly trimmed and stored
// rotated, as sprite-sheet descriptions give them.
//
// Sizes and offsets of frames are in points (design pixels): texture pixels
// divided by the sheet's scale — the sheet's metadata "scale" when present,
// else the director's content scale factor.
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // An auto-released frame holding `texture` (a null texture gives a frame that draws nothing).
    static SpriteFrame* create(Texture* texture, const Rect& pixelRect, bool rotated, const Point& offsetPoints,
                               const Size& originalSizePoints, float pixelsPerPoint);
    Texture* getTexture() const { return texture_.get(); }
    // Rectangle in the texture, texture pixels, upright size (w, h of the untrimmed-trim).
    const Rect& getPixelRect() const { return pixelRect_; }
    // Stored turned 90° clockwise in the texture.
    bool isRotated() const { return rotated_; }
    // Trimmed size in points.
    Size getTrimmedSize() const;
    // Centre of the trimmed rectangle minus centre of the source image, points, y up.
    const Point& getOffset() const { return offset_; }
    // Untrimmed source size in points (the sprite's content size).
    const Size& getOriginalSize() const { return originalSize_; }
    // Texture pixels per point of this frame's sheet.
    float getPixelsPerPoint() const { return pixelsPerPoint_; }

private:
    RefPtr<Texture> texture_;
    Rect pixelRect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
    float pixelsPerPoint_ = 1.f;
};

}  // namespace eng
