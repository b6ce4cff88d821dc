// A bot's hand and eyes: reaction times, aiming error and an unsteady drag
// speed, all drawn from one seeded source. std::mt19937 is fully specified and
// the normal draws are our own, so a seed gives the same bot on every build.
#pragma once

#include <cstdint>
#include <random>

class HumanTiming {
public:
    HumanTiming(std::uint32_t seed, double reactionMedian, double speedJitter);

    // Seconds from seeing a change to acting on it: log-normal around the
    // median, held between 0.1 s and 1 s.
    double reaction();
    // A pause before reaching for the next treat (finding it, aiming).
    double aimPause();
    // Aiming error of a touch, design pixels (normal, 3 px spread).
    double aimError();
    // The hand's speed factor this frame: 1 plus a slowly wandering error.
    double speedFactor();
    // Sideways wobble of the finger this frame, design pixels.
    double wobble();

    double uniform();  // [0, 1)
    double normal();   // mean 0, spread 1

private:
    std::mt19937 source_;
    double reactionMedian_;
    double speedJitter_;
    double speedError_ = 0;
};
