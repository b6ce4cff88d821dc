/*
 * Brings up an OpenGL ES 2 context without a window and gives it a texture-backed framebuffer to
 * draw into and read from. The constructor runs the steps in order, each needing the one before:
 * display and context, making it current, then the framebuffer. A step that fails stores its
 * reason in error_, and isValid() is then false because the context or the framebuffer is missing.
 * GL calls act on whichever context is current on the thread, so resizing and reading back go
 * through makeCurrent() first.
 */
#include "render/OffscreenContext.h"

#include "render/FramebufferReader.h"

#include "engine/Log.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace eng {
namespace {

bool hasExtension(const char* list, const char* name)
{
    if (!list) return false;
    std::size_t length = std::strlen(name);
    // Extension lists are separated by spaces and one name can begin another, so a hit counts when
    // it starts and ends at a boundary. Looking for EGL_foo in "EGL_foobar EGL_foo", the first hit
    // is followed by 'b' and rejected, the second ends the string and matches.
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name))
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    return false;
}

std::string eglErrorText(const char* what)
{
    char text[96];
    // eglGetError() also clears the stored error, so this must run before another EGL call and
    // once per failure.
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%x)", what, static_cast<unsigned>(eglGetError()));
    return text;
}

}  // namespace

OffscreenContext::OffscreenContext(int width, int height) : width_(width), height_(height)
{
    if (width <= 0 || height <= 0) {
        error_ = "frame size must be positive";
    } else if (createContext() && makeCurrent()) {
        createFramebuffer();
    }
    if (!isValid()) log("OffscreenContext: %s", error_.c_str());
}

OffscreenContext::~OffscreenContext()
{
    if (context_ == EGL_NO_CONTEXT) return;
    // GL names can be deleted only while their context is current. Letting go of the context
    // before destroying it matters because EGL puts off destroying one that is still current.
    if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) destroyFramebuffer();
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    // The display stays initialised: EGL shares it across the process, and
    // terminating it would pull it from under any other context.
}

bool OffscreenContext::createContext()
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error_ = "EGL has no surfaceless platform (Mesa's libegl-mesa0 is needed)";
        return false;
    }
    // Extension entry points may not be exported by the EGL library, so this one is looked up at
    // run time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error_ = "eglGetPlatformDisplayEXT is missing";
        return false;
    }
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
        error_ = eglErrorText("eglInitialize on the surfaceless platform");
        return false;
    }
    const char* displayExtensions = eglQueryString(display_, EGL_EXTENSIONS);
    if (!hasExtension(displayExtensions, "EGL_KHR_surfaceless_context")) {
        error_ = "EGL_KHR_surfaceless_context is missing";
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error_ = eglErrorText("eglBindAPI(OpenGL ES)");
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count is checked too.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &configs) || configs == 0) {
        // Surfaceless displays may offer no configs at all; a config-less
        // context is fine since it only draws into framebuffer objects.
        if (!hasExtension(displayExtensions, "EGL_KHR_no_config_context")) {
            error_ = "no GLES 2 config and no EGL_KHR_no_config_context";
            return false;
        }
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        error_ = eglErrorText("eglCreateContext(GLES 2)");
        return false;
    }
    return true;
}

bool OffscreenContext::makeCurrent()
{
    if (context_ == EGL_NO_CONTEXT) return false;
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        error_ = eglErrorText("eglMakeCurrent");
        return false;
    }
    // During construction there is no framebuffer yet and this is skipped; later it undoes a
    // binding left by other GL code.
    if (framebuffer_) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

bool OffscreenContext::createFramebuffer()
{
    // A colour texture rather than a renderbuffer: GLES 2 guarantees RGBA8
    // textures, RGBA8 renderbuffers need an extension.
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The null pointer reserves storage without filling it, so the pixels are undefined until
    // something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[96];
        std::snprintf(text, sizeof text, "framebuffer of %d x %d incomplete (0x%x)", width_, height_, status);
        error_ = text;
        // Resets framebuffer_ to 0, which is what makes isValid() report the failure.
        destroyFramebuffer();
        return false;
    }
    // Binding a framebuffer leaves the viewport alone, so it has to follow the new size here.
    glViewport(0, 0, width_, height_);
    return true;
}

void OffscreenContext::destroyFramebuffer()
{
    if (framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    framebuffer_ = colorTexture_ = 0;
}

bool OffscreenContext::resize(int width, int height)
{
    if (width <= 0 || height <= 0 || !makeCurrent()) return false;
    // A failed resize keeps the new size but has no framebuffer; testing framebuffer_ lets the
    // same size be tried again.
    if (width == width_ && height == height_ && framebuffer_) return true;
    destroyFramebuffer();
    width_ = width;
    height_ = height;
    if (!createFramebuffer()) {
        log("OffscreenContext: %s", error_.c_str());
        return false;
    }
    return true;
}

bool OffscreenContext::readPixels(RgbaImage& image)
{
    if (!isValid() || !makeCurrent()) return false;
    return readFramebuffer(width_, height_, image);
}

bool OffscreenContext::savePng(const std::string& path)
{
    RgbaImage image;
    if (!readPixels(image)) {
        log("OffscreenContext: cannot read the frame back for %s", path.c_str());
        return false;
    }
    std::string error;
    if (!writePng(path, image, error)) {
        log("OffscreenContext: %s", error.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
