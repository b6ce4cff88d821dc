/*
 * Stores a time and a position together as one sample, with the y coordinate also readable alone.
 */
#include "Entities/ZVNSpeedEntity.h"

ZVNSpeedEntity* ZVNSpeedEntity::create() { return eng::create<ZVNSpeedEntity>(); }

ZVNSpeedEntity* ZVNSpeedEntity::create(float time, const eng::Point& position)
{
    ZVNSpeedEntity* entity = create();
    // When creation fails, the values are skipped and null is returned, so callers have to check
    // the result.
    if (entity) {
        entity->setTime(time);
        entity->setPosition(position);
    }
    return entity;
}

float ZVNSpeedEntity::getTime() const { return time_; }
void ZVNSpeedEntity::setTime(float time) { time_ = time; }
eng::Point ZVNSpeedEntity::getPosition() const { return position_; }
void ZVNSpeedEntity::setPosition(const eng::Point& position) { position_ = position; }
float ZVNSpeedEntity::getPositionY() const { return position_.y; }
