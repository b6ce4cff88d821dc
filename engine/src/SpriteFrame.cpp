// Sprite frames and the named-frame cache (look-up side; sheets are read in
// SpriteSheetReader.cpp).
#include "engine/Log.h"
#include "engine/Sprite.h"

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
    frame->pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.f;
    frame->autorelease();
    return frame;
}

Size SpriteFrame::getTrimmedSize() const
{
    return {pixelRect_.size.width / pixelsPerPoint_, pixelRect_.size.height / pixelsPerPoint_};
}

SpriteFrameCache& SpriteFrameCache::instance()
{
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame) return;
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const
{
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        auto alias = aliases_.find(name);
        if (alias != aliases_.end()) found = frames_.find(alias->second);
    }
    if (found == frames_.end()) {
        log("SpriteFrameCache: frame \"%s\" not found", name.c_str());
        return nullptr;
    }
    return found->second.get();
}

bool SpriteFrameCache::hasFrame(const std::string& name) const
{
    if (frames_.count(name)) return true;
    auto alias = aliases_.find(name);
    return alias != aliases_.end() && frames_.count(alias->second) != 0;
}

void SpriteFrameCache::reset()
{
    frames_.clear();
    aliases_.clear();
}

}  // namespace eng
