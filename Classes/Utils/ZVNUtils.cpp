#include "Utils/ZVNUtils.h"

#include "engine/Director.h"

#include <cmath>

eng::Size ZVNUtils::getScreenSize()
{
    return eng::Director::instance().getWinSize();
}

eng::Point ZVNUtils::getCenterPos()
{
    const eng::Size size = getScreenSize();
    return eng::Point(size.width * 0.5f, size.height * 0.5f);
}

std::uint32_t ZVNUtils::nextRandom()
{
    return eng::arc4random();
}

int ZVNUtils::getRandom(int min, int max)
{
    // The span is taken on unsigned 32-bit values, as the system's generator gives them.
    const std::uint32_t span = static_cast<std::uint32_t>(max - min + 1);
    const std::uint32_t r = nextRandom();
    if (span == 0) return min + static_cast<int>(r);
    return min + static_cast<int>(r % span);
}

float ZVNUtils::getRotationByPoint(const eng::Point& a, const eng::Point& b)
{
    const float dy = a.y - b.y;
    const float dx = a.x - b.x;
    return static_cast<float>(180.0 - std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / M_PI);
}
