// The progress sprite: part of an inner sprite, shown as a pie or a bar.
#pragma once

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

#include <cstdint>

namespace eng {

// Shows part of a sprite: Radial, a pie of `percentage` (0..100) of a full
// turn from twelve o'clock clockwise; Bar, that share of its width from the left.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };
    // Holds the sprite (not as a child) and takes its content size; null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    // The set-up step of create(); false for a null sprite.
    bool initWithSprite(Sprite* sprite);
    void setPercentage(float percentage);  // clamped to 0..100
    float getPercentage() const { return percentage_; }
    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    Sprite* getSprite() const { return sprite_.get(); }
    // Tints the inner sprite.
    void setColor(const Color3B& c) override;
    // Sets the inner sprite's opacity too.
    void setOpacity(std::uint8_t o) override;
    // The shown part of the inner sprite's frame; nothing at 0 % or without a frame.
    void draw(DrawList& list, const AffineTransform& world, float alpha) const override;

private:
    RefPtr<Sprite> sprite_;
    float percentage_ = 0.f;
    Type type_ = Type::Radial;
};

}  // namespace eng
