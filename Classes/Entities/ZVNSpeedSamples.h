// The drag samples of the current touch, oldest first, in a fixed pool of
// sample objects reused as a ring: a move takes a slot instead of allocating.
//
// The speed test reads the newest sample and the newest one more than
// kWindow seconds older than it (else the oldest). Play time only goes
// forward, so a sample older than one already outside the window is never
// read again: a full ring drops its oldest. A sample taken at the same time
// as the newest (several moves in one frame) replaces it, as only the newest
// of equal times is ever read. The speeds measured are those of an unbounded
// list as long as one window holds fewer than kCapacity frames (up to 600
// frames per second).
#pragma once

#include "Entities/ZVNSpeedEntity.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <array>
#include <cstddef>

class ZVNSpeedSamples {
public:
    static constexpr std::size_t kCapacity = 64;
    static constexpr float kWindow = 0.1f;  // seconds

    ZVNSpeedSamples();

    void clear() { count_ = 0; }
    void push(float time, const eng::Point& position);

    std::size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // 0 is the oldest sample.
    ZVNSpeedEntity* at(std::size_t index) const { return pool_[(first_ + index) % kCapacity].get(); }
    ZVNSpeedEntity* last() const { return at(count_ - 1); }
    // The newest sample more than kWindow older than the last one, else the
    // oldest; null when empty.
    ZVNSpeedEntity* reference() const;

private:
    std::array<eng::RefPtr<ZVNSpeedEntity>, kCapacity> pool_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};
