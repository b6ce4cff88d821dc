// Mapping of the window (frame) onto the design resolution.
#include "engine/View.h"

#include <algorithm>

namespace eng {

View& View::shared()
{
    // Never deleted, so the reference stays valid even for code that runs during static
    // destruction.
    static View* view = new View;
    return *view;
}

void View::setFrameSize(float width, float height)
{
    frame_ = {width, height};
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    design_ = {width, height};
    policy_ = policy;
    updateScale();
}

void View::updateScale()
{
    if (design_.width <= 0 || design_.height <= 0 || frame_.width <= 0 || frame_.height <= 0) {
        // A scale of 1 until both sizes are positive keeps convertToDesign() from dividing by
        // zero.
        scaleX_ = scaleY_ = 1.f;
        return;
    }
    scaleX_ = frame_.width / design_.width;
    scaleY_ = frame_.height / design_.height;
    // The smaller factor makes the whole design fit. A 640 x 1136 frame with a 320 x 480 design
    // gives 2 and about 2.37, so 2 is used; the viewport is then 640 x 960, starting at (0, 88).
    if (policy_ == ResolutionPolicy::ShowAll) scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
}

Rect View::getViewportRect() const
{
    if (design_.width <= 0 || design_.height <= 0) return {0, 0, frame_.width, frame_.height};
    const float width = design_.width * scaleX_, height = design_.height * scaleY_;
    // Show all centres the design area; the bars share the rest equally.
    return {(frame_.width - width) / 2, (frame_.height - height) / 2, width, height};
}

Point View::convertToDesign(Point windowPixel) const
{
    const Rect viewport = getViewportRect();
    // Window y grows downwards, design y upwards. In that frame, pixel (320, 568) becomes (160,
    // 240).
    const float yUp = frame_.height - windowPixel.y;
    return {(windowPixel.x - viewport.origin.x) / scaleX_, (yUp - viewport.origin.y) / scaleY_};
}

void View::reset()
{
    frame_ = {};
    design_ = {};
    policy_ = ResolutionPolicy::ExactFit;
    scaleX_ = scaleY_ = 1.f;
}

}  // namespace eng
