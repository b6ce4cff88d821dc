#include "engine/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace eng {

float FrameClock::step(double elapsed)
{
    const double seconds = std::clamp(std::isfinite(elapsed) ? elapsed : 0.0, 0.0, kMaxStep);
    const double ideal = (carry_ + seconds) * kTicksPerSecond;
    // The step holds until the clock is a whole tick away from it: the jitter
    // of frame times moves no step.
    if (ticks_ == 0 || std::fabs(ideal - ticks_) >= 1.0)
        ticks_ = std::clamp(static_cast<int>(std::lround(ideal)), 1, static_cast<int>(kMaxStep * kTicksPerSecond));
    const double given = static_cast<double>(ticks_) / kTicksPerSecond;
    // What a stall or a clamp leaves over is not owed to the game.
    carry_ = std::clamp(carry_ + seconds - given, -2.0 / kTicksPerSecond, 2.0 / kTicksPerSecond);
    return static_cast<float>(given);
}

}  // namespace eng
