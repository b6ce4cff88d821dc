// Fixed scale between screen pixels and physics metres, and angle conversions.
#pragma once

#include "engine/Geometry.h"

#include <box2d/box2d.h>

class ZVNB2dUtils {
public:
    // Pixels per metre.
    static float getRatio();
    static float toMeter(float px);
    static b2Vec2 toMeters(const eng::Point& px);
    static float toPixel(float m);
    static eng::Point toPixels(const b2Vec2& m);
    // Computed in double, returned in float.
    static float toRadian(float deg);
    static float toDegrees(float rad);
};
