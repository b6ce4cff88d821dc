// Box2D's profiling timer, without a clock. Box2D reads the clock several
// times per world step and per time-of-impact query only to fill the
// profile b2World::GetProfile() returns, which the game never reads; in a
// headless run those reads cost about a sixth of the time. These are the
// definitions Box2D itself uses on a platform without a timer: every time
// reads 0, and nothing else changes.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
