// Sprites: one sprite frame (or nothing) drawn in the node tree.
#pragma once

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

#include <string>

namespace eng {

// A sprite shows one sprite frame (or nothing) centred on its anchor.
// Content size is the frame's original (untrimmed) size; anchor (0.5, 0.5).
class Sprite : public Node {
public:
    static Sprite* create();                                   // no frame, zero size
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);  // null when frame is null
    // Null (and the frame cache's log line) when the frame is missing.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;  // no frame: zero size, anchor (0.5, 0.5)
    // False for a null frame.
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    void setDisplayFrame(SpriteFrame* frame);  // null: shows nothing, keeps its size
    SpriteFrame* getDisplayFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }

    // Mirror the frame inside the content box; size, anchor and children stay.
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // One quad of its frame's texture; nothing without a frame or when fully transparent.
    void draw(DrawList& list, const AffineTransform& world, float alpha) const override;

private:
    RefPtr<SpriteFrame> frame_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
