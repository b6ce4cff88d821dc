// The steps a live platform gives the game: held at the display's period (a
// whole number of 240ths of a second when it is one), so that a recording of
// them stays a few lines at any rate, the clock kept within its slack, a
// dropped frame caught up in one step, a stall cut to 0.1 s; and the touch grid.
#include "engine/FrameClock.h"
#include "engine/InputEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

namespace {

struct ClockRun {
    double worstOff = 0;  // the most the game's time was off the clock's
    int changes = 0;      // steps unlike the one before
    int dropped = 0;      // frames the display dropped
    std::set<float> steps;
    float last = 0;
};

// Ten minutes (or `seconds`) of frames at `hertz` whose times jitter by up to
// `jitter` seconds, one in `dropEvery` frames dropped (0: none), the first
// frame's time a sixtieth as the platforms give it.
ClockRun play(double hertz, double jitter, int dropEvery = 0, double seconds = 600)
{
    eng::FrameClock clock;
    std::mt19937 noise(5);
    std::uniform_real_distribution<double> offset(-jitter, jitter);
    ClockRun run;
    double last = 0, wall = 0, game = 0, previous = -1;
    for (long beat = 1; beat <= seconds * hertz; ++beat) {
        if (dropEvery > 0 && noise() % dropEvery == 0) {
            ++beat;
            ++run.dropped;
        }
        const double now = beat / hertz + offset(noise);
        const float step = clock.step(previous < 0 ? 1.0 / 60 : now - last);
        wall += previous < 0 ? 1.0 / 60 : now - last;
        game += step;
        last = now;
        run.worstOff = std::max(run.worstOff, std::fabs(wall - game));
        run.changes += previous >= 0 && step != previous;
        previous = step;
        run.steps.insert(step);
        run.last = step;
    }
    return run;
}

TEST(FrameClock, AtSixtyFramesASecondEveryStepIsTheHeadlessStepWhateverTheJitter)
{
    const ClockRun run = play(60, 0.002);
    ASSERT_EQ(run.steps.size(), 1u);
    EXPECT_EQ(*run.steps.begin(), 1.f / 60) << "bit for bit the step tobrix-sim runs at";
}

TEST(FrameClock, AtAnyRateTheStepIsHeldAtTheDisplaysPeriodAndChangesRarely)
{
    const struct {
        double hertz;
        float held;  // the step held at the end; 0: the display's period to within a microsecond
    } rates[] = {{30, 1.f / 30}, {50, 0},          {59.94, 0}, {60, 1.f / 60}, {75, 0},
                 {90, 0},        {120, 1.f / 120}, {144, 0},   {165, 0}};
    for (const auto& r : rates) {
        // A millisecond of jitter in every frame's time (the period is measured
        // while that is below a quarter of it), steady and with a frame
        // dropped now and then.
        const ClockRun steady = play(r.hertz, 0.001);
        EXPECT_LE(steady.worstOff, eng::FrameClock::kSlack + 1e-9) << r.hertz << " Hz";
        EXPECT_LE(steady.changes, 30) << r.hertz << " Hz: changes of step in ten minutes";
        const double held = r.held > 0 ? r.held : 1 / r.hertz;
        EXPECT_NEAR(steady.last, held, r.held > 0 ? 0 : 1e-6) << r.hertz << " Hz";
        const ClockRun dropping = play(r.hertz, 0.001, 1000);
        EXPECT_LE(dropping.worstOff, eng::FrameClock::kSlack + 1e-9) << r.hertz << " Hz";
        EXPECT_GT(dropping.dropped, 0);
        // A dropped frame costs at most one frame's step to catch up and back.
        EXPECT_LE(dropping.changes, 2 * dropping.dropped + 30) << r.hertz << " Hz, " << dropping.dropped << " dropped";
    }
}

TEST(FrameClock, ADisplayThatChangesItsRateIsFollowedWithinASecond)
{
    eng::FrameClock clock;
    for (int i = 0; i < 1440; ++i) clock.step(1.0 / 144);
    int changes = 0;
    float previous = clock.step(1.0 / 60), step = previous;
    for (int i = 0; i < 600; ++i) {
        step = clock.step(1.0 / 60);
        changes += step != previous;
        previous = step;
        if (i >= 60) {
            ASSERT_EQ(step, 1.f / 60) << "frame " << i << " at 60 Hz, after " << changes << " changes";
        }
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
