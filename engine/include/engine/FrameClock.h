// Turns the wall-clock time between a live platform's frames (the desktop
// window's, the browser's) into the steps the game is given: whole 240ths of
// a second, held while the display keeps its rate, so that at 60 frames a
// second every step is exactly 1/60 s (as headless) and a recording of the
// steps stays a few lines. The time not yet given is carried on, so the game
// keeps to the clock within a 240th; one frame is at most 0.1 s, so a stall
// is not played as one huge step.
//
//   FrameClock clock;
//   director.mainLoop(clock.step(secondsSinceLastFrame));
#pragma once

namespace eng {

class FrameClock {
public:
    static constexpr int kTicksPerSecond = 240;
    static constexpr double kMaxStep = 0.1;

    // The step for a frame `elapsed` seconds after the last one.
    float step(double elapsed);

private:
    double carry_ = 0;  // seconds of the clock not given to the game yet (may be below 0)
    int ticks_ = 0;     // the last step, in ticks
};

}  // namespace eng
