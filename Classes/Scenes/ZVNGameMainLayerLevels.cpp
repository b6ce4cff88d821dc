// Play layer: level changes and the drag-speed test, on the rules in Rules/.
#include "Scenes/ZVNGameMainLayer.h"

#include "Parts/ZVNCatSprite.h"
#include "Rules/CatRules.h"
#include "Rules/Visitors.h"

#include "engine/Director.h"
#include "engine/Log.h"

// Fills the struct by position, so this list must keep the field order that ZVNLevelParams
// declares; two swapped entries of compatible types would still compile.
ZVNLevelParams ZVNGameMainLayer::getLevelParams() const
{
    return {speedLimit_, preAwakeSpeed_, awakeSpeed_,  preAwakeDuration_, awakeDuration_, awakeDelay_,
            catchDelay_, birdInterval_,  flyInterval_, birdFirstDelay_,   flyFirstDelay_};
}

void ZVNGameMainLayer::setLevelParams(const ZVNLevelParams& params)
{
    speedLimit_ = params.speedLimit;
    preAwakeSpeed_ = params.preAwakeSpeed;
    awakeSpeed_ = params.awakeSpeed;
    preAwakeDuration_ = params.preAwakeDuration;
    awakeDuration_ = params.awakeDuration;
    awakeDelay_ = params.awakeDelay;
    catchDelay_ = params.catchDelay;
    birdInterval_ = params.birdInterval;
    flyInterval_ = params.flyInterval;
    birdFirstDelay_ = params.birdFirstDelay;
    flyFirstDelay_ = params.flyFirstDelay;
}

// Repeating the current level does nothing, so a caller may report the level often without
// restarting the visit timers. On a real change the current values go into the rule together with
// the level, and its result replaces all of them.
void ZVNGameMainLayer::updateLevel(GameLevel level)
{
    if (static_cast<int>(level) == level_) return;
    level_ = level;
    eng::log("◆レベルが更新されました：%d", level_);
    setLevelParams(rules::paramsForLevel(getLevelParams(), level_));

    // The old booking goes first, so a visit pending from the previous level or from
    // scheduleNextBird() cannot fire as well. When the rule declines the delay, a pending visit
    // stays as it was.
    if (rules::booksVisit(birdFirstDelay_)) {
        unschedule(&ZVNGameMainLayer::onAppearBird);
        scheduleOnce(&ZVNGameMainLayer::onAppearBird, static_cast<float>(birdFirstDelay_));
    }
    if (rules::booksVisit(flyFirstDelay_)) {
        unschedule(&ZVNGameMainLayer::onAppearFly);
        scheduleOnce(&ZVNGameMainLayer::onAppearFly, static_cast<float>(flyFirstDelay_));
    }
}

// Measures the drag from the reference sample to the newest one and lets the rules judge it
// against the cat's state. With no samples there is nothing to judge.
void ZVNGameMainLayer::updateCatStatus()
{
    if (speedEntities_.empty()) return;
    const ZVNSpeedEntity* last = speedEntities_.last();
    const ZVNSpeedEntity* reference = speedEntities_.reference();
    const double speed = rules::dragSpeed(reference->getTime(), reference->getPositionY(), last->getTime(),
                                          last->getPositionY(), eng::Director::instance().getAnimationInterval());

    ZVNCatSprite* cat = getCat();
    const CatState state = cat ? cat->getState() : kCatStateNone;
    // Counted up to the newest sample's time, not to time_, so it shares the clock of the measured
    // drag.
    const float stirredFor = cat ? last->getTime() - cat->getLastPreAwakeTime() : 0.f;
    const float now = static_cast<float>(time_);
    switch (rules::judgeDrag(speed, state, stirredFor, getLevelParams())) {
        case rules::DragVerdict::caught:
            eng::log("★スピードが上限を超えました：%f", speed);
            if (cat) cat->awakeAndSleep(1.0f, now);
            // Must be set before gameover(), which reads it to choose between the caught sequence
            // and handing over to the scene at once.
            isCaught_ = true;
            gameover();
            break;
        case rules::DragVerdict::stir:
            cat->preawakeAndSleep(static_cast<float>(preAwakeDuration_), now);
            break;
        case rules::DragVerdict::wake:
            cat->awakeAndSleep(static_cast<float>(awakeDuration_), now);
            break;
        case rules::DragVerdict::none:
            break;
    }
}
