#include "engine/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr double kTick = 1.0 / FrameClock::kTicksPerSecond;
// A period this close to a whole number of ticks is held at that number: the
// clock moves kSlack away from it in this time at most.
constexpr double kSteadySeconds = 60;
// How much a frame's time may be off its display's beat: a period measured
// over N periods is known to within 2 * kJitter / N.
constexpr double kJitter = 0.001;
// A frame that took more periods than this is a stall, not a frame to measure.
constexpr long kMostPeriodsAFrame = 4;
// Halving the measured sums past this many periods lets a slowly changing
// display rate be followed.
constexpr double kWindowPeriods = 1 << 16;

// How far a whole number of ticks may be from `period`, measured over `periods` periods, and still do.
double tolerance(double period, double periods)
{
    return std::max(FrameClock::kSlack * period / kSteadySeconds, 2 * kJitter / periods);
}

}  // namespace

double FrameClock::heldStepFor(double period, double periods)
{
    const long ticks = std::lround(period / kTick);
    const double whole = static_cast<double>(ticks) / FrameClock::kTicksPerSecond;
    if (ticks >= 1 && std::fabs(period - whole) <= tolerance(period, periods)) return whole;
    return std::clamp(period, kMinStep, kMaxStep);
}

void FrameClock::measure(double seconds)
{
    recent_[recentCount_++ % kRecentFrames] = seconds;
    std::array<double, kRecentFrames> sorted = recent_;
    const std::size_t count = std::min(recentCount_, kRecentFrames);
    std::nth_element(sorted.begin(), sorted.begin() + count / 2, sorted.begin() + count);
    const double typical = sorted[count / 2];
    if (seconds >= kMaxStep || !(typical > 0)) return;
    // A dropped frame takes two periods; a frame far too short for one is not measured.
    const long periods = std::lround(seconds / typical);
    if (periods < 1 || periods > kMostPeriodsAFrame) return;
    // The display's rate changed: what was measured before is no longer its period.
    if (windowPeriods_ > 0 && std::fabs(windowSeconds_ / windowPeriods_ - typical) > 0.25 * typical)
        windowSeconds_ = windowPeriods_ = 0;
    windowSeconds_ += seconds;
    windowPeriods_ += periods;
    if (windowPeriods_ >= kWindowPeriods) {
        windowSeconds_ /= 2;
        windowPeriods_ /= 2;
    }
}

float FrameClock::step(double elapsed)
{
    const double seconds = std::clamp(std::isfinite(elapsed) ? elapsed : 0.0, 0.0, kMaxStep);
    measure(seconds);
    carry_ += seconds;
    // The first frame knows no period yet: the nearest whole number of ticks.
    if (held_ == 0) {
        const long ticks = std::clamp(std::lround(seconds / kTick), 1L, std::lround(kMaxStep / kTick));
        held_ = static_cast<float>(static_cast<double>(ticks) / kTicksPerSecond);
    }
    // The clock left the held step behind (the step was a little off the
    // display's period, a frame was dropped, the display changed its rate):
    // the step is measured again, from more frames than the last time.
    if (std::fabs(carry_ - held_) > kSlack && windowPeriods_ > 0)
        held_ = static_cast<float>(heldStepFor(windowSeconds_ / windowPeriods_, windowPeriods_));
    // Within the slack the held step; else this frame catches up with the clock.
    float given = held_;
    if (std::fabs(carry_ - held_) > kSlack) given = static_cast<float>(std::clamp(carry_, kMinStep, kMaxStep));
    // What a stall leaves over is not owed to the game; time the game ran
    // ahead (a frame is at least kMinStep) is taken back, up to a stall's worth.
    carry_ = std::clamp(carry_ - given, -kMaxStep, kSlack);
    return given;
}

}  // namespace eng
