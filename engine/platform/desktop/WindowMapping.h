// Window points <-> design pixels on the desktop. SDL reports the mouse in
// window points (origin top left); the view works in drawable pixels, which
// a high-density window has more of than points. Both directions go through
// the view's own mapping, so a click lands on what is drawn under it, with
// either resolution policy (a click on a show-all bar lies outside the
// design area).
#pragma once

#include "engine/Geometry.h"
#include "engine/View.h"

namespace eng {

// The design point under `windowPoint` of a window `windowPoints` in size
// whose drawable is the view's frame.
Point designFromWindowPoint(const View& view, Size windowPoints, Point windowPoint);

// The window point (origin top left) where `design` is drawn.
Point windowPointFromDesign(const View& view, Size windowPoints, Point design);

}  // namespace eng
