/*
 * Counts how many half design sizes fit beside the frame's allowance, then sizes and centres the
 * window from that count.
 */
#include "platform/desktop/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace eng {

WindowPlacement placeWindow(Size design, ScreenRect usable)
{
    const int roomWidth = usable.width - kWindowFrameWidth, roomHeight = usable.height - kWindowFrameHeight;
    // Half steps that fit, counted on each side; at least one half step.
    const float halvesWide = design.width > 0 ? 2.f * static_cast<float>(roomWidth) / design.width : 0.f;
    const float halvesHigh = design.height > 0 ? 2.f * static_cast<float>(roomHeight) / design.height : 0.f;
    // For 320x480 in a 1366x768 area the room is 1358x728, 3.03 halves high, so 3 halves give
    // scale 1.5 and a 480x720 window.
    const int halves = std::max(1, static_cast<int>(std::floor(std::min(halvesWide, halvesHigh))));

    WindowPlacement placement;
    placement.scale = static_cast<float>(halves) / 2.f;
    ScreenRect& window = placement.window;
    window.width = static_cast<int>(std::lround(design.width * placement.scale));
    window.height = static_cast<int>(std::lround(design.height * placement.scale));
    // A window larger than the room would give a negative offset; zero keeps it at the area's
    // corner.
    window.x = usable.x + std::max(0, (roomWidth - window.width) / 2);
    window.y = usable.y + std::max(0, (roomHeight - window.height) / 2);
    return placement;
}

}  // namespace eng
