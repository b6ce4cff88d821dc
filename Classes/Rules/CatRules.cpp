/*
 * Turns drag samples and the cat's state into decisions without storing anything. The speed from
 * dragSpeed feeds judgeDrag, while catchesThePlayer ignores speed and looks only at time spent
 * awake.
 */
#include "Rules/CatRules.h"

#include <cmath>

namespace rules {

double dragSpeed(float referenceTime, float referenceY, float newestTime, float newestY, double frameStep)
{
    const float sampledSpan = newestTime - referenceTime;
    // A zero or negative span is replaced by frameStep, so the division has a positive divisor: 10
    // px with a step of 0.02 s gives 500 px/s.
    const double span = sampledSpan > 0.f ? static_cast<double>(sampledSpan) : frameStep;
    const float rise = newestY - referenceY;
    return std::fabs(static_cast<double>(rise) / span);
}

DragVerdict judgeDrag(double speed, CatState cat, float stirredFor, const ZVNLevelParams& level)
{
    // Tested before the state, so the limit applies to an awake cat too.
    if (speed >= level.speedLimit) return DragVerdict::caught;
    switch (cat) {
        case kCatStateSleep:
            return speed >= level.preAwakeSpeed ? DragVerdict::stir : DragVerdict::none;
        case kCatStatePreAwake:
            return speed >= level.awakeSpeed && static_cast<double>(stirredFor) >= level.awakeDelay ? DragVerdict::wake
                                                                                                    : DragVerdict::none;
        default:
            return DragVerdict::none;
    }
}

bool catchesThePlayer(CatState cat, bool holdingATreat, double playTime, float awakeSince, double catchDelay)
{
    return cat == kCatStateAwake && holdingATreat && playTime - static_cast<double>(awakeSince) >= catchDelay;
}

}  // namespace rules
