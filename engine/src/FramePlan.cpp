/*
 * Turns a duration into a whole number of frames and spreads a straight drag evenly over that many
 * moves.
 */
#include "engine/FramePlan.h"

#include <algorithm>
#include <cmath>

namespace eng {

int framesCovering(double seconds, double step)
{
    if (seconds <= 0 || step <= 0) return 0;
    // The 1e-3 absorbs rounding noise: a quotient of 3.0004 gives 3 frames, 3.01 gives 4.
    return static_cast<int>(std::ceil(seconds / step - 1e-3));
}

DragPath::DragPath(Point from, Point to, double seconds, double step)
    : from_(from), to_(to), moves_(std::max(1, framesCovering(seconds, step)))
{}

Point DragPath::pointAt(int k) const
{
    const float t = static_cast<float>(k) / static_cast<float>(moves_);
    return from_ + (to_ - from_) * t;
}

}  // namespace eng
