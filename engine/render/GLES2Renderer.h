// eng::Renderer on OpenGL ES 2.0: the one renderer of every platform.
//
// Each frame clears the whole frame to black, sets the viewport to where the
// view puts the design area (so show-all leaves black bars around it) and an
// orthographic projection of the design resolution, then issues one
// glDrawElements per DrawCommand. Textures and vertex colours are
// premultiplied; Premultiplied blends ONE / ONE_MINUS_SRC_ALPHA, Additive
// ONE / ONE.
//
// Construct and use it with a GLES 2.0 context current (a window's or an
// OffscreenContext's). If the shader cannot be built it logs why and draws
// nothing.
//
// A GL context can be lost (a phone drops it in the background, a browser
// when the GPU resets): every shader, buffer and texture the renderer made
// goes with it. contextLost() forgets them and stops drawing;
// contextRestored(), with the new context current, makes the shader and
// buffers again, and each texture is read from its file and uploaded again at
// its next draw. A host that is only told "this context is new" (Android's
// onSurfaceCreated) calls adoptCurrentContext(), which does both when the
// current context does not hold the renderer's objects.
#pragma once

#include "render/QuadShader.h"
#include "render/TextureLoader.h"

#include "engine/Geometry.h"
#include "engine/Renderer.h"

#include <GLES2/gl2.h>

#include <cstddef>

namespace eng {

class GLES2Renderer : public Renderer {
public:
    GLES2Renderer();
    ~GLES2Renderer() override;
    GLES2Renderer(const GLES2Renderer&) = delete;
    GLES2Renderer& operator=(const GLES2Renderer&) = delete;

    bool isReady() const { return shader_.isReady() && !contextLost_; }
    void render(const DrawList& list) override;
    // Draws `list` over what the last render() left, in the same viewport,
    // without clearing and without counting (on-screen notices of a host).
    void renderOverlay(const DrawList& list);

    // The context and every GL object in it are gone: forgets them without a
    // GL call; render() draws nothing (and takes no texture requests) until
    // contextRestored().
    void contextLost();
    // With a new context current: makes the shader and buffers again; textures
    // are loaded again as they are drawn. Logs a line; false (and why) when
    // the shader cannot be built in the new context.
    bool contextRestored();
    // With the context the host now draws with current: when it does not hold
    // the renderer's objects (a new context), contextLost() then
    // contextRestored(), and returns true; the same context changes nothing.
    bool adoptCurrentContext();

    // Whether TextureCache's requests to decode and upload textures ahead of
    // their first draw are acted on (on by default; they are taken either
    // way). A renderer that draws only when asked, as screenshots are, turns
    // it off: what it draws is loaded when drawn, and a run that ends after
    // one picture decodes no sheet it never shows.
    void setPreparesAhead(bool prepares) { preparesAhead_ = prepares; }

    // glDrawElements calls issued by the last render().
    std::size_t lastDrawCalls() const { return lastDrawCalls_; }
    TextureLoader& textures() { return textures_; }

private:
    void setUpFrame(bool clear);
    void upload(const DrawList& list);
    std::size_t submit(const DrawList& list);
    void checkErrors();
    void setBlend(BlendMode blend);
    void makeBuffers();

    QuadShader shader_;
    TextureLoader textures_;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;  // bytes
    std::size_t lastDrawCalls_ = 0;
    bool contextLost_ = false;
    bool preparesAhead_ = true;
    int glErrorsLogged_ = 0;
    unsigned errorChecks_ = 0;  // checkErrors calls; every kFramesPerErrorCheck-th asks the GL
};

}  // namespace eng
