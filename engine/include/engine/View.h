// The view: the window (frame) mapped onto the design resolution.
//
// The view maps the window (frame size, pixels) onto the design resolution:
// exact fit stretches the design area over the whole frame; show all scales it
// uniformly to fit and letter-boxes the rest.
#pragma once

#include "engine/Geometry.h"

namespace eng {

enum class ResolutionPolicy { ExactFit, ShowAll };

class View {
public:
    // The view the director uses unless given another; reset by eng::resetEngine().
    static View& shared();
    // The window's size in pixels; the scale follows at once.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    // The size the game lays itself out in, and how it is fitted to the frame.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Window pixels per design pixel, on x and y; 1 until both sizes are set.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design area lies in the frame, window pixels (origin bottom left).
    Rect getViewportRect() const;
    // Window pixel (origin top left, as windowing systems report) to design pixels.
    Point convertToDesign(Point windowPixel) const;
    // No frame, no design size, exact fit.
    void reset();

private:
    void updateScale();
    Size frame_, design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace eng
