/*
 * Pixel and metre conversions share one scale, so each direction undoes the other: 64 px is 2 m
 * and back.
 */
#include "Utils/ZVNB2dUtils.h"

#include <cmath>

namespace {
constexpr float kPixelsPerMetre = 32.f;
}

float ZVNB2dUtils::getRatio() { return kPixelsPerMetre; }

float ZVNB2dUtils::toMeter(float px) { return px / kPixelsPerMetre; }

b2Vec2 ZVNB2dUtils::toMeters(const eng::Point& px) { return b2Vec2(px.x / kPixelsPerMetre, px.y / kPixelsPerMetre); }

float ZVNB2dUtils::toPixel(float m) { return m * kPixelsPerMetre; }

eng::Point ZVNB2dUtils::toPixels(const b2Vec2& m) { return eng::Point(m.x * kPixelsPerMetre, m.y * kPixelsPerMetre); }

// Multiplies before dividing, in double, so only the final cast rounds to float: 180 gives pi.
float ZVNB2dUtils::toRadian(float deg) { return static_cast<float>(static_cast<double>(deg) * M_PI / 180.0); }

float ZVNB2dUtils::toDegrees(float rad) { return static_cast<float>(static_cast<double>(rad) * 180.0 / M_PI); }
