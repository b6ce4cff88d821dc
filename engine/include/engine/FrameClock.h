// Turns the wall-clock time between a live platform's frames (the desktop
// window's, the browser's) into the steps the game is given. The step is held
// at the display's measured frame period, so that it changes only now and
// then whatever the display's rate and a recording of the steps stays a few
// lines: at 60 frames a second every step is exactly 1/60 s (as headless), and
// a period near a whole number of 240ths of a second is held at that number.
// The time not yet given is carried on; when it is more than kSlack away from
// the held step (a frame dropped, the display's rate changed, the measured
// period a little off) one frame takes it all and the held step is measured
// anew. One frame is at most 0.1 s, so a stall is not played as one huge step.
// The period is measured well while frame times jitter by less than a quarter
// of it (1.5 ms at 165 Hz); beyond that the step changes more often, and the
// game still keeps to the clock within kSlack.
//
//   FrameClock clock;
//   director.mainLoop(clock.step(secondsSinceLastFrame));
#pragma once

#include <array>
#include <cstddef>

namespace eng {

class FrameClock {
public:
    static constexpr int kTicksPerSecond = 240;
    static constexpr double kMaxStep = 0.1;
    static constexpr double kMinStep = 0.001;
    // How far the game may fall behind or run ahead of the clock.
    static constexpr double kSlack = 2.0 / kTicksPerSecond;
    static constexpr std::size_t kRecentFrames = 15;

    // The step for a frame `elapsed` seconds after the last one.
    float step(double elapsed);

private:
    void measure(double seconds);
    // The step to hold for a period of `period` seconds measured over `periods` periods.
    static double heldStepFor(double period, double periods);

    double held_ = 0;   // the step given while the clock keeps within kSlack of it; 0 before the first frame
    double carry_ = 0;  // seconds of the clock not given to the game yet (may be below 0)
    // The last frames' times, whose median tells a frame from a dropped one.
    std::array<double, kRecentFrames> recent_{};
    std::size_t recentCount_ = 0;
    // The display's period: the time of the frames since its rate last
    // changed over the periods they took (a dropped frame takes two).
    double windowSeconds_ = 0;
    double windowPeriods_ = 0;
};

}  // namespace eng
