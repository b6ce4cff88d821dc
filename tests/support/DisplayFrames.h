// The frame steps a live platform at `hertz` frames a second gives the game:
// FrameClock's steps on frame times with a millisecond of jitter and one
// frame in a thousand dropped, the first frame 1/60 s after the launch. It
// draws from the test's own random source, between the test's other draws.
#pragma once

#include "engine/FrameClock.h"

#include <random>

namespace testsupport {

class DisplayFrames {
public:
    DisplayFrames(double hertz, std::mt19937& random) : hertz_(hertz), random_(random) {}

    // The next frame's step.
    float next()
    {
        beat_ += random_() % 1000 == 0 ? 2 : 1;
        const double now = static_cast<double>(beat_) / hertz_ + jitter_(random_);
        const float step = clock_.step(beat_ == 1 ? 1.0 / 60 : now - last_);
        last_ = now;
        return step;
    }
    // The display's periods gone by (a dropped frame takes two).
    long beat() const { return beat_; }

private:
    double hertz_;
    std::mt19937& random_;
    std::uniform_real_distribution<double> jitter_{-0.001, 0.001};
    eng::FrameClock clock_;
    double last_ = 0;
    long beat_ = 0;
};

}  // namespace testsupport
