/*
 * Copies the framebuffer into the image as premultiplied RGBA and then turns it upright in place,
 * swapping rows from the outside inwards; a size of zero or less fails before GL is asked.
 */
#include "render/FramebufferReader.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace eng {

bool readFramebuffer(int width, int height, RgbaImage& image)
{
    image = RgbaImage{};
    if (width <= 0 || height <= 0) return false;
    while (glGetError() != GL_NO_ERROR) {}  // report only what the read-back causes
    image.width = width;
    image.height = height;
    image.alpha = PngAlpha::Premultiplied;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        image = RgbaImage{};
        return false;
    }
    // With height 5, rows 0 and 4, then 1 and 3 change places; row 2 stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.at(0, top), image.at(0, top) + static_cast<std::size_t>(width) * 4, image.at(0, bottom));
    return true;
}

}  // namespace eng
