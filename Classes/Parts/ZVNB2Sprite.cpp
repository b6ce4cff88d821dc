/*
 * Makes sprites that can carry a physics body pointer. The factory taking a name finds the frame
 * in the shared cache and then goes through the one taking a frame, so callers of either must
 * handle null.
 */
#include "Parts/ZVNB2Sprite.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

#include <string>

ZVNB2Sprite* ZVNB2Sprite::create() { return eng::create<ZVNB2Sprite>(); }

ZVNB2Sprite* ZVNB2Sprite::createWithSpriteFrame(eng::SpriteFrame* frame)
{
    if (!frame) return nullptr;
    return eng::create<ZVNB2Sprite>(&ZVNB2Sprite::initWithSpriteFrame, frame);
}

ZVNB2Sprite* ZVNB2Sprite::createWithSpriteFrameName(const char* name)
{
    const std::string frameName = name ? name : "";
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    // Asked before the lookup, so that a missing frame is reported with its name.
    if (!cache.hasFrame(frameName)) {
        eng::logAssert(false, ("Invalid spriteFrameName: " + frameName).c_str());
        return nullptr;
    }
    return createWithSpriteFrame(cache.spriteFrameByName(frameName));
}

// The world owns the body; only the pointer is forgotten here.
ZVNB2Sprite::~ZVNB2Sprite() { body_ = nullptr; }

b2Body* ZVNB2Sprite::getBody() const { return body_; }

// Nothing here learns that the world destroyed the body; whoever destroys it must clear this
// pointer, or getBody() returns a dangling one.
void ZVNB2Sprite::setBody(b2Body* body) { body_ = body; }
