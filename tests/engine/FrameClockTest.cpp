// The steps a live platform gives the game: whole 240ths of a second that hold
// while the display keeps its rate (so a recording of them stays short), the
// clock kept within a tick, a stall cut to 0.1 s; and the touch grid.
#include "engine/FrameClock.h"
#include "engine/InputEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

namespace {

struct ClockRun {
    double wall = 0, game = 0;
    int changes = 0;  // steps unlike the one before
    std::set<float> steps;
};

// `frames` frames of `period` seconds with up to `jitter` seconds of noise in each frame's time.
ClockRun play(double period, double jitter, int frames)
{
    eng::FrameClock clock;
    std::mt19937 noise(5);
    std::uniform_real_distribution<double> offset(-jitter, jitter);
    ClockRun run;
    double last = 0, previousStep = -1;
    for (int i = 1; i <= frames; ++i) {
        const double now = i * period + offset(noise);
        const float step = clock.step(now - last);
        last = now;
        run.wall = now;
        run.game += step;
        run.changes += previousStep >= 0 && step != previousStep;
        previousStep = step;
        run.steps.insert(step);
    }
    return run;
}

TEST(FrameClock, AtSixtyFramesASecondEveryStepIsTheHeadlessStepWhateverTheJitter)
{
    const ClockRun run = play(1.0 / 60, 0.002, 36000);
    ASSERT_EQ(run.steps.size(), 1u);
    EXPECT_EQ(*run.steps.begin(), 1.f / 60) << "bit for bit the step tobrix-sim runs at";
}

TEST(FrameClock, TheGameKeepsToTheClockWithFewChangesOfStepAtAnyRate)
{
    const struct {
        double hertz;
        int mostChanges;  // in ten minutes: what rates that are no whole number of ticks cost a recording
    } rates[] = {{59.94, 400}, {120, 0}, {30, 0}, {50, 10000}, {144, 34000}};
    for (const auto& r : rates) {
        const int frames = static_cast<int>(600 * r.hertz);
        const ClockRun run = play(1.0 / r.hertz, 0.001, frames);
        EXPECT_NEAR(run.game, run.wall, 1.5 / 240 + 0.001) << r.hertz << " Hz";
        EXPECT_LE(run.changes, r.mostChanges) << r.hertz << " Hz";
        for (float step : run.steps)
            EXPECT_NEAR(step * 240.0, std::round(step * 240.0), 1e-4) << step << " is no whole number of ticks";
    }
}

TEST(FrameClock, AStallIsAtMostATenthOfASecondAndIsNotOwedAfterwards)
{
    eng::FrameClock clock;
    for (int i = 0; i < 10; ++i) clock.step(1.0 / 60);
    EXPECT_FLOAT_EQ(clock.step(5.0), 0.1f);
    EXPECT_EQ(clock.step(1.0 / 60), 1.f / 60) << "the rest of the stall is dropped";
    EXPECT_GT(clock.step(-1.0), 0.f) << "a clock that went back still gives a step";
    EXPECT_GT(clock.step(std::nan("")), 0.f);
}

TEST(TouchGrid, PointsGoToTheNearestEighthOfADesignPixel)
{
    EXPECT_EQ(eng::onTouchGrid({160.f, 240.f}), eng::Point(160.f, 240.f));
    EXPECT_EQ(eng::onTouchGrid({1.f / 3, 100.07f}), eng::Point(0.375f, 100.125f));
    EXPECT_EQ(eng::onTouchGrid({-0.06f, 319.99f}), eng::Point(-0.f, 320.f));
}

}  // namespace
