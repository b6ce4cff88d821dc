// Reads the bound framebuffer back as an image, top row first (GL hands the
// bottom row first). Used for screenshots of a window and of an offscreen frame.
#pragma once

#include "render/PngImage.h"

namespace eng {

// False (and the image left empty) when GL reports an error.
bool readFramebuffer(int width, int height, RgbaImage& image);

}  // namespace eng
