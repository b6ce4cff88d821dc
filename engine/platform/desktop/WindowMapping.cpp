/*
 * Converts in two stages: window points to drawable pixels by density, then pixels to design units
 * through the view, and the reverse. The window size passed in must belong to the view's current
 * frame, or the density is wrong.
 */
#include "platform/desktop/WindowMapping.h"

namespace eng {
namespace {

// Drawable pixels per window point, on x and y (1 when either size is unknown).
Point pixelsPerPoint(const View& view, Size windowPoints)
{
    Size frame = view.getFrameSize();
    float x = frame.width > 0 && windowPoints.width > 0 ? frame.width / windowPoints.width : 1.f;
    float y = frame.height > 0 && windowPoints.height > 0 ? frame.height / windowPoints.height : 1.f;
    return {x, y};
}

}  // namespace

Point designFromWindowPoint(const View& view, Size windowPoints, Point windowPoint)
{
    Point density = pixelsPerPoint(view, windowPoints);
    return view.convertToDesign({windowPoint.x * density.x, windowPoint.y * density.y});
}

Point windowPointFromDesign(const View& view, Size windowPoints, Point design)
{
    Point density = pixelsPerPoint(view, windowPoints);
    Rect viewport = view.getViewportRect();
    float pixelX = viewport.minX() + design.x * view.getScaleX();
    float pixelYUp = viewport.minY() + design.y * view.getScaleY();
    // Flips y, since window y grows downwards: in a 960 pixel high frame at density 2, a pixel 960
    // up is window y 0 and one 0 up is 480.
    return {pixelX / density.x, (view.getFrameSize().height - pixelYUp) / density.y};
}

}  // namespace eng
