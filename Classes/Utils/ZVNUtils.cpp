#include "Utils/ZVNUtils.h"

#include "PortableMath.h"
#include "engine/Director.h"

#include <cmath>

eng::Size ZVNUtils::getScreenSize() { return eng::Director::instance().getWinSize(); }

eng::Point ZVNUtils::getCenterPos()
{
    const eng::Size size = getScreenSize();
    return eng::Point(size.width * 0.5f, size.height * 0.5f);
}

std::uint32_t ZVNUtils::nextRandom() { return eng::arc4random(); }

int ZVNUtils::getRandom(int min, int max)
{
    // Span, remainder and sum on unsigned 32-bit values, as the system's generator gives them;
    // a span of 0 is the whole 32-bit range.
    const std::uint32_t base = static_cast<std::uint32_t>(min);
    const std::uint32_t span = static_cast<std::uint32_t>(max) - base + 1u;
    const std::uint32_t r = nextRandom();
    return static_cast<int>(base + (span == 0 ? r : r % span));
}

float ZVNUtils::getRotationByPoint(const eng::Point& a, const eng::Point& b)
{
    const float dy = a.y - b.y;
    const float dx = a.x - b.x;
    return static_cast<float>(180.0 - tobrix_atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / M_PI);
}
