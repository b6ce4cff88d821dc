// A GLES 2.0 context with no window: Mesa's EGL surfaceless platform and a
// framebuffer object of the frame size to draw into. Lets the headless
// platform render with the same renderer as a window, with no display (CI).
//
// On failure (no EGL, no surfaceless platform) isValid() is false, error()
// says why and every other call does nothing.
#pragma once

#include "render/PngImage.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <string>

namespace eng {

class OffscreenContext {
public:
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool isValid() const { return context_ != EGL_NO_CONTEXT && framebuffer_ != 0; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Makes the context current on this thread with its framebuffer bound.
    bool makeCurrent();
    // New frame size; the drawn pixels are lost.
    bool resize(int width, int height);

    // The framebuffer's pixels, top row first.
    bool readPixels(RgbaImage& image);
    // readPixels written as a PNG; false (and a log line) when it cannot be.
    bool savePng(const std::string& path);

private:
    bool createContext();
    bool createFramebuffer();
    void destroyFramebuffer();

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint framebuffer_ = 0, colorTexture_ = 0;
    int width_ = 0, height_ = 0;
    std::string error_;
};

}  // namespace eng
