// Play layer: the level table and the drag-speed test.
#include "Scenes/ZVNGameMainLayer.h"

#include "Parts/ZVNCatSprite.h"

#include "engine/Director.h"
#include "engine/Log.h"

#include <cmath>

namespace {

// A level leaves a field with this value as it was.
constexpr double kKeep = -1.0;

// Several constants are single-precision values widened to double; the
// game's timings depend on exactly those values.
constexpr double f(float v) { return static_cast<double>(v); }

// Row 0 is level 1 and row 10 is level 11. updateLevel copies a row into the layer's fields, which
// updateCatStatus and checkCatch then compare with the drag. The speeds are in pixels per second
// and fall as levels rise, so the same movement is riskier later: the limit is 1000 at level 1 and
// 50 at level 11.
const ZVNLevelParams kLevelTable[11] = {
    // speedLimit, preAwakeSpeed, awakeSpeed, preAwakeDuration, awakeDuration, awakeDelay, catchDelay,
    // birdInterval, flyInterval, birdFirstDelay, flyFirstDelay
    {1000, 500, 300, 2.0, 1.0, 0.5, 0.5, kKeep, kKeep, kKeep, kKeep},
    {900, 450, 250, f(2.05f), f(1.05f), f(0.48f), f(0.48f), 20, kKeep, 1, kKeep},
    {800, 400, 200, f(2.1f), f(1.1f), f(0.46f), f(0.46f), 15, kKeep, kKeep, kKeep},
    {700, 300, 150, f(2.15f), f(1.15f), f(0.44f), f(0.44f), 10, kKeep, kKeep, kKeep},
    {600, 200, 100, f(2.2f), f(1.2f), f(0.42f), f(0.42f), 7, kKeep, kKeep, kKeep},
    {500, 100, 50, 2.25, 1.25, f(0.4f), f(0.4f), 20, 10, 8, 1},
    {400, 70, 40, f(2.3f), f(1.3f), f(0.38f), f(0.38f), 15, 8, 8, 1},
    {300, 50, 30, f(2.35f), f(1.35f), f(0.36f), f(0.36f), 10, 7, 8, 1},
    {200, 30, 20, f(2.4f), f(1.4f), f(0.33f), f(0.33f), 8, 5, 7, 1},
    {100, 10, 5, 2.5, 1.5, f(0.3f), f(0.3f), 6, 4, 5, 1},
    {50, 10, 5, 2.5, 1.5, f(0.2f), f(0.2f), 6, 4, 5, 1},
};

// The exact comparison works because kept cells hold kKeep itself, not a computed value.
void assign(double& field, double value)
{
    if (value != kKeep) field = value;
}

}  // namespace

ZVNLevelParams ZVNGameMainLayer::levelTableRow(int level)
{
    if (level < 2 || level > 11) level = 1;
    return kLevelTable[level - 1];
}

ZVNLevelParams ZVNGameMainLayer::getLevelParams() const
{
    return {speedLimit_, preAwakeSpeed_, awakeSpeed_,  preAwakeDuration_, awakeDuration_, awakeDelay_,
            catchDelay_, birdInterval_,  flyInterval_, birdFirstDelay_,   flyFirstDelay_};
}

void ZVNGameMainLayer::updateLevel(GameLevel level)
{
    // levelForCaptures calls this at every capture from the tenth on. Returning here keeps those
    // calls from restarting the visitor timers below.
    if (static_cast<int>(level) == level_) return;
    level_ = level;
    eng::log("◆レベルが更新されました：%d", level_);

    const ZVNLevelParams row = levelTableRow(level_);
    assign(speedLimit_, row.speedLimit);
    assign(preAwakeSpeed_, row.preAwakeSpeed);
    assign(awakeSpeed_, row.awakeSpeed);
    assign(preAwakeDuration_, row.preAwakeDuration);
    assign(awakeDuration_, row.awakeDuration);
    assign(awakeDelay_, row.awakeDelay);
    assign(catchDelay_, row.catchDelay);
    assign(birdInterval_, row.birdInterval);
    assign(flyInterval_, row.flyInterval);
    assign(birdFirstDelay_, row.birdFirstDelay);
    assign(flyFirstDelay_, row.flyFirstDelay);

    // This tests the field, not the row. Level 1 leaves it at 0, so no bird is scheduled; levels 3
    // to 5 keep the 1 s from level 2, so each of them schedules a bird 1 s after it begins.
    if (birdFirstDelay_ > 0) {
        // Drops a call still pending from the previous level, so that only the new delay counts.
        unschedule(&ZVNGameMainLayer::onAppearBird);
        scheduleOnce(&ZVNGameMainLayer::onAppearBird, static_cast<float>(birdFirstDelay_));
    }
    if (flyFirstDelay_ > 0) {
        unschedule(&ZVNGameMainLayer::onAppearFly);
        scheduleOnce(&ZVNGameMainLayer::onAppearFly, static_cast<float>(flyFirstDelay_));
    }
}

void ZVNGameMainLayer::updateCatStatus()
{
    if (speedEntities_.empty()) return;
    ZVNSpeedEntity* last = speedEntities_.last();

    ZVNSpeedEntity* reference = speedEntities_.reference();
    // Samples taken inside one frame share its play time; their movement took
    // at most one frame step, so it is measured over one (never overstated).
    const float sampledSpan = last->getTime() - reference->getTime();
    const double span =
        sampledSpan > 0.f ? static_cast<double>(sampledSpan) : eng::Director::instance().getAnimationInterval();
    // Only vertical movement counts, and up and down count alike. A change of 50 px over 0.1 s is
    // 500 px/s, just enough to disturb a sleeping cat at level 1; a purely sideways drag measures
    // 0.
    const float rise = last->getPositionY() - reference->getPositionY();
    const double speed = std::fabs(static_cast<double>(rise) / span);

    ZVNCatSprite* cat = getCat();
    // Tested before the cat's state, so a drag this fast ends the game even while the cat sleeps.
    if (speed >= speedLimit_) {
        eng::log("★スピードが上限を超えました：%f", speed);
        if (cat) cat->awakeAndSleep(1.0f);
        isCaught_ = true;
        gameover();
        return;
    }
    if (!cat) return;
    switch (cat->getState()) {
        case kCatStateSleep:
            // Waking takes two stages. At level 1 a sleeping cat needs 500 px/s to stir; after
            // that 300 px/s wakes it, but only once 0.5 s have passed since it stirred. What
            // happens while it is awake is left to checkCatch.
            if (speed >= preAwakeSpeed_) cat->preawakeAndSleep(static_cast<float>(preAwakeDuration_));
            break;
        case kCatStatePreAwake:
            if (speed >= awakeSpeed_ &&
                static_cast<double>(last->getTime() - cat->getLastPreAwakeTime()) >= awakeDelay_)
                cat->awakeAndSleep(static_cast<float>(awakeDuration_));
            break;
        default:
            break;
    }
}
