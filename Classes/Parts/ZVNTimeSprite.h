// The short mode's circular time gauge: a radial progress timer tinted from
// `colorEmpty` to `colorFull`, a border turned with the gauge and the value
// left in the middle.
#pragma once

#include "engine/Geometry.h"
#include "engine/LabelBMFont.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

class ZVNTimeSprite : public eng::Sprite {
public:
    // Child tags.
    enum {
        kTagProgress = 0,
        kTagBorder = 2,
        kTagTurningBorder = 3,
        kTagValueLabel = 4,
    };

    static ZVNTimeSprite* create();
    bool init() override;

    // Redraws the gauge for p percent (clamped to 0..100). Leaves `percentage` alone.
    void setPercentage(float p);
    // maxValue = v, then redraws with `percentage`.
    void setValue(float v);

    // Tint of the gauge at p percent (clamped), each channel rounded half away from zero.
    eng::Color3B tintForPercentage(float p) const;

    virtual eng::Color3B getColorFull() const { return colorFull_; }
    virtual void setColorFull(eng::Color3B c) { colorFull_ = c; }
    virtual eng::Color3B getColorEmpty() const { return colorEmpty_; }
    virtual void setColorEmpty(eng::Color3B c) { colorEmpty_ = c; }
    virtual float getMaxValue() const { return maxValue_; }
    virtual void setMaxValue(float v) { maxValue_ = v; }
    virtual float getPercentageField() const { return percentage_; }
    virtual void setPercentageField(float p) { percentage_ = p; }

private:
    eng::Color3B colorFull_{128, 224, 255};
    eng::Color3B colorEmpty_{255, 128, 255};
    float maxValue_ = 100.f;
    float percentage_ = 100.f;
    eng::RefPtr<eng::ProgressTimer> progress_;
    eng::RefPtr<eng::Sprite> turningBorder_;
    eng::RefPtr<eng::LabelBMFont> valueLabel_;
};
