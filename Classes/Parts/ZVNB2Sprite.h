// A sprite that carries a pointer to its physics body. The world owns every
// body; destroying the sprite only forgets the pointer.
#pragma once

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

class b2Body;

class ZVNB2Sprite : public eng::Sprite {
public:
    // No picture (the tail pusher).
    static ZVNB2Sprite* create();
    // Null when the frame is null or the sprite cannot be set up.
    static ZVNB2Sprite* createWithSpriteFrame(eng::SpriteFrame* frame);
    // Reports "Invalid spriteFrameName: NAME" and returns null when the frame is missing.
    static ZVNB2Sprite* createWithSpriteFrameName(const char* name);

    ~ZVNB2Sprite() override;

    virtual b2Body* getBody() const;
    virtual void setBody(b2Body* body);

private:
    b2Body* body_ = nullptr;
};
