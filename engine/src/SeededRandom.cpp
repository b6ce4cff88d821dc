/*
 * Draws 32-bit values from a seeded engine and counts them, so seed and count together identify a
 * position.
 */
#include "engine/SeededRandom.h"

namespace eng {

std::uint32_t SeededRandom::next()
{
    ++drawn_;
    return static_cast<std::uint32_t>(engine_());
}

void SeededRandom::reseed(std::uint32_t seed)
{
    engine_.seed(seed);
    seed_ = seed;
    drawn_ = 0;
}

void SeededRandom::skip(std::uint64_t count)
{
    engine_.discard(count);
    drawn_ += count;
}

}  // namespace eng
