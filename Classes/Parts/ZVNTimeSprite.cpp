/*
 * Draws a circular gauge from stacked child sprites, a radial timer and a number label. init()
 * builds the children and finishes with a first redraw; after that setPercentage() is the one
 * place that updates them, and setValue() goes through it too. The drawn percentage is not stored:
 * percentage_ changes only through init() and its own setter, and setValue() redraws from it.
 */
#include "Parts/ZVNTimeSprite.h"

#include "Managers/ZVNGameManager.h"
#include "Managers/ZVNMainManager.h"

#include "engine/LabelBMFont.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Linear mix of one colour channel; t must lie in 0..1 for the result to fit a byte. Red from 255
// to 128 at t = 0.5 gives 191.5, stored as 192.
std::uint8_t blendChannel(std::uint8_t empty, std::uint8_t full, float t)
{
    const float value = static_cast<float>(empty) + (static_cast<float>(full) - static_cast<float>(empty)) * t;
    return static_cast<std::uint8_t>(std::lround(value));  // halves away from zero
}

// The argument order matters for NaN: max(0, NaN) returns its first argument, so NaN becomes 0.
float clampPercentage(float p) { return std::min(100.f, std::max(0.f, p)); }

// Returns null when no sprite could be made, so callers check before adding it.
eng::Sprite* centredSprite(const char* frame)
{
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (sprite) sprite->setPosition(0, 0);
    return sprite;
}

}  // namespace

ZVNTimeSprite* ZVNTimeSprite::create() { return eng::create<ZVNTimeSprite>(); }

bool ZVNTimeSprite::init()
{
    if (!eng::Sprite::init()) return false;

    colorFull_ = eng::Color3B(128, 224, 255);
    colorEmpty_ = eng::Color3B(255, 128, 255);
    maxValue_ = 100.f;
    percentage_ = 100.f;

    // A child that cannot be created is left out and init() still succeeds; setPercentage()
    // repeats the null checks for the members it uses.
    if (eng::Sprite* background = centredSprite("game_time_bg.png")) addChild(background, 0);

    if (eng::Sprite* gaugeSprite = eng::Sprite::createWithSpriteFrameName("game_time.png")) {
        gaugeSprite->setColor(colorFull_);
        progress_ = eng::ProgressTimer::create(gaugeSprite);
        if (progress_) {
            progress_->setType(eng::ProgressTimer::Type::Radial);
            progress_->setAnchorPoint({0.5f, 0.5f});
            progress_->setPosition(0, 0);
            addChild(progress_, 0, kTagProgress);
        }
    }

    if (eng::Sprite* border = centredSprite("game_time_border.png")) addChild(border, 2, kTagBorder);
    // A second copy of the border image lies above the fixed one, and only this copy turns.
    turningBorder_ = centredSprite("game_time_border.png");
    if (turningBorder_) addChild(turningBorder_, 3, kTagTurningBorder);

    valueLabel_ = eng::LabelBMFont::create("", "fnt_total_score.fnt");
    if (valueLabel_) {
        valueLabel_->setScale(ZVNMainManager::getGameManager()->getScale());
        valueLabel_->setAnchorPoint({0.5f, 0.5f});
        valueLabel_->setPosition(0, 2);
        addChild(valueLabel_, 4, kTagValueLabel);
    }

    // Must follow the creation of the children, since it gives the label its first text.
    setPercentage(percentage_);
    return true;
}

eng::Color3B ZVNTimeSprite::tintForPercentage(float p) const
{
    const float t = clampPercentage(p) * 0.01f;
    return eng::Color3B(blendChannel(colorEmpty_.r, colorFull_.r, t), blendChannel(colorEmpty_.g, colorFull_.g, t),
                        blendChannel(colorEmpty_.b, colorFull_.b, t));
}

void ZVNTimeSprite::setPercentage(float p)
{
    p = clampPercentage(p);
    const float t = p * 0.01f;

    if (progress_) {
        progress_->setPercentage(p);
        progress_->setColor(tintForPercentage(p));
    }
    // A full gauge is one whole turn, so 25 percent puts the border at 90 degrees.
    if (turningBorder_) turningBorder_->setRotation(t * 360.f);
    if (valueLabel_) {
        char text[32];
        // Rounding up keeps the number above 0 until the gauge is empty: with a maximum of 60,
        // 50.5 percent is 30.3 and shows "31".
        std::snprintf(text, sizeof text, "%.0f", std::ceil(maxValue_ * t));
        // Re-laying out the same text every tick would be wasted work.
        if (valueLabel_->getString() != text) valueLabel_->setString(text);
    }
}

// Redraws from the stored percentage_, so an earlier setPercentage(25) is replaced: with
// percentage_ still 100, setValue(60) shows a full gauge and "60".
void ZVNTimeSprite::setValue(float v)
{
    maxValue_ = v;
    setPercentage(percentage_);
}
