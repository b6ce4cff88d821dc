// Text forms of points, sizes and rectangles.
//
// Sprite-sheet and shape files write them as "{2,-2}",
// "{ -29.5,43.65 }", "{{2,2},{1280,800}}", with decimals and exponents.
// Malformed text parses as zero and writes one log line.
#pragma once

#include "engine/Geometry.h"

#include <string>

namespace eng {

Point pointFromString(const std::string& text);
Size sizeFromString(const std::string& text);
Rect rectFromString(const std::string& text);

}  // namespace eng
