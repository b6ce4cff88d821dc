// One drag sample: the play time and the finger position when it was taken.
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

class ZVNSpeedEntity : public eng::Ref {
public:
    static ZVNSpeedEntity* create();
    static ZVNSpeedEntity* create(float time, const eng::Point& position);

    virtual float getTime() const;
    virtual void setTime(float time);
    virtual eng::Point getPosition() const;
    virtual void setPosition(const eng::Point& position);
    float getPositionY() const;

private:
    float time_ = 0.f;
    eng::Point position_;
};
