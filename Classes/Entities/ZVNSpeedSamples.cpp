#include "Entities/ZVNSpeedSamples.h"

ZVNSpeedSamples::ZVNSpeedSamples()
{
    for (auto& slot : pool_) slot = ZVNSpeedEntity::create();
}

void ZVNSpeedSamples::push(float time, const eng::Point& position)
{
    ZVNSpeedEntity* slot = nullptr;
    if (count_ > 1 && last()->getTime() == time) {
        slot = last();  // the newest of equal times is the only one ever read
    } else {
        if (count_ == kCapacity) {
            // The oldest goes; exact when the next one is already outside the window.
            first_ = (first_ + 1) % kCapacity;
            --count_;
        }
        slot = pool_[(first_ + count_) % kCapacity].get();
        ++count_;
    }
    slot->setTime(time);
    slot->setPosition(position);
}

ZVNSpeedEntity* ZVNSpeedSamples::reference() const
{
    if (empty()) return nullptr;
    const float newest = last()->getTime();
    for (std::size_t k = count_; k > 0; --k) {
        ZVNSpeedEntity* sample = at(k - 1);
        if (newest - sample->getTime() > kWindow) return sample;
    }
    return at(0);
}
