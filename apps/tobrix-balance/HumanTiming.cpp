/*
 * Turns uniform draws from one generator into a hand's delays and errors; every call advances it,
 * so the order of calls shapes the results.
 */
#include "HumanTiming.h"

#include <algorithm>
#include <cmath>

HumanTiming::HumanTiming(std::uint32_t seed, double reactionMedian, double speedJitter)
    : source_(seed), reactionMedian_(reactionMedian), speedJitter_(speedJitter)
{}

double HumanTiming::uniform() { return static_cast<double>(source_()) / 4294967296.0; }

double HumanTiming::normal()
{
    // Box-Muller; 1 - u keeps the logarithm finite.
    const double u = 1.0 - uniform();
    const double v = uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
}

// One spread above the median multiplies it by e^0.25: 0.25 s becomes about 0.32 s.
double HumanTiming::reaction() { return std::clamp(reactionMedian_ * std::exp(0.25 * normal()), 0.1, 1.0); }

double HumanTiming::aimPause() { return 0.2 + std::clamp(0.3 * std::exp(0.4 * normal()), 0.05, 1.5); }

double HumanTiming::aimError() { return 3.0 * normal(); }

double HumanTiming::speedFactor()
{
    // First-order autoregression: the error drifts over a few frames, as a hand's does.
    constexpr double keep = 0.85;
    // The root, about 0.53 here, keeps the long-run spread at speedJitter_ despite the
    // carried-over error.
    speedError_ = keep * speedError_ + std::sqrt(1 - keep * keep) * speedJitter_ * normal();
    return std::max(0.2, 1.0 + speedError_);
}

double HumanTiming::wobble() { return 0.3 * normal(); }
