// The platforms' random source (the game's arc4random): a std::mt19937, whose
// sequence the C++ standard fixes, that knows where it stands: the seed it was
// last given and how many values it gave since. Another one put at the same
// place (seed, then skip) gives the same values from there on, on any
// platform, which is how a replay starts a game where the player's started.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

// Where a random source stands: its seed and the values drawn since it was seeded.
struct RandomPosition {
    std::uint32_t seed = 0;
    std::uint64_t drawn = 0;
};

class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed = 1) { reseed(seed); }

    // The next value of the sequence, uniform over all 32-bit values.
    std::uint32_t next();
    // Starts the sequence of `seed` afresh.
    void reseed(std::uint32_t seed);
    // Draws `count` values and forgets them.
    void skip(std::uint64_t count);
    // The seed and the values drawn since: reseed(seed), skip(drawn) puts another here.
    RandomPosition position() const { return {seed_, drawn_}; }

private:
    std::mt19937 engine_;
    std::uint32_t seed_ = 1;
    std::uint64_t drawn_ = 0;
};

}  // namespace eng
