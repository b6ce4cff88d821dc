#include "render/GLES2Renderer.h"

#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/View.h"

#include <cstddef>

namespace eng {
namespace {

constexpr int kMaxGlErrorsLogged = 5;
// glGetError waits for the GL to catch up (in a browser, for the GPU process
// to draw the frame): asked once a second of frames, it still reports the
// first error since the last check without stalling every frame.
constexpr unsigned kFramesPerErrorCheck = 60;

// Column-major orthographic projection of (0, 0)-(width, height) onto clip space.
void orthographic(float width, float height, GLfloat (&m)[16])
{
    for (GLfloat& v : m) v = 0.f;
    // Scale first, then a shift by -1 in the last column: with width 320, x = 0 lands on -1, 160
    // on 0 and 320 on 1. The same holds for y, so design y grows upwards.
    m[0] = 2.f / width;
    m[5] = 2.f / height;
    m[10] = -1.f;
    m[12] = -1.f;
    m[13] = -1.f;
    m[15] = 1.f;
}

// Grows a buffer object geometrically so a steady frame only rewrites it.
void fillBuffer(GLenum target, GLuint buffer, const void* data, std::size_t bytes, std::size_t& capacity)
{
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // Doubling from 4096, a request of 10000 bytes gets 16384. The capacity never shrinks, so
        // later lists up to that size need no new allocation.
        std::size_t grown = capacity ? capacity : 4096;
        while (grown < bytes) grown *= 2;
        glBufferData(target, static_cast<GLsizeiptr>(grown), nullptr, GL_DYNAMIC_DRAW);
        capacity = grown;
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GLES2Renderer::GLES2Renderer()
{
    if (!shader_.isReady()) {
        log("GLES2Renderer: %s; nothing will be drawn", shader_.error().c_str());
        return;
    }
    makeBuffers();
}

void GLES2Renderer::makeBuffers()
{
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    vertexCapacity_ = indexCapacity_ = 0;
}

void GLES2Renderer::contextLost()
{
    if (contextLost_) return;
    contextLost_ = true;
    shader_.abandon();
    vertexBuffer_ = indexBuffer_ = 0;
    vertexCapacity_ = indexCapacity_ = 0;
    textures_.abandonGLObjects();
    lastDrawCalls_ = 0;
    log("GLES2Renderer: the GL context was lost; drawing stops until a new one");
}

bool GLES2Renderer::contextRestored()
{
    contextLost_ = false;
    if (shader_.isReady()) return true;  // not lost: its objects are still there
    if (!shader_.build()) {
        log("GLES2Renderer: in the new GL context, %s; nothing will be drawn", shader_.error().c_str());
        return false;
    }
    makeBuffers();
    log("GLES2Renderer: new GL context; shader and buffers made again, textures load as they are drawn");
    return true;
}

bool GLES2Renderer::adoptCurrentContext()
{
    // A program name is an object as soon as it is made, and a new context
    // holds none of ours; the renderer is the only one making programs.
    if (!contextLost_ && shader_.isReady() && glIsProgram(shader_.program()) == GL_TRUE) return false;
    contextLost();
    contextRestored();
    return true;
}

GLES2Renderer::~GLES2Renderer()
{
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

void GLES2Renderer::setUpFrame(bool clear)
{
    const View& view = View::shared();
    Size frame = view.getFrameSize();
    // The scissor also limits glClear, so it must be off for the clear to reach the bars and turn
    // them black.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (clear) {
        glViewport(0, 0, static_cast<GLsizei>(frame.width), static_cast<GLsizei>(frame.height));
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Geometry is clipped to the viewport, so nothing spills into the bars.
    Rect viewport = view.getViewportRect();
    // Adding 0.5 before the cast rounds to the nearest pixel instead of cutting off: 12.6 becomes
    // 13.
    glViewport(static_cast<GLint>(viewport.minX() + 0.5f), static_cast<GLint>(viewport.minY() + 0.5f),
               static_cast<GLsizei>(viewport.size.width + 0.5f), static_cast<GLsizei>(viewport.size.height + 0.5f));

    Size design = view.getDesignResolutionSize();
    // Without a design size one unit is one frame pixel, which also avoids dividing by zero in the
    // projection.
    if (design.width <= 0 || design.height <= 0) design = frame;
    GLfloat projection[16];
    orthographic(design.width, design.height, projection);
    glUseProgram(shader_.program());
    glUniformMatrix4fv(shader_.projectionUniform(), 1, GL_FALSE, projection);
    glUniform1i(shader_.textureUniform(), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
}

void GLES2Renderer::upload(const DrawList& list)
{
    // The buffers must be bound before the attribute pointers are set, because each pointer refers
    // to the array buffer bound at that moment. The index buffer stays bound for glDrawElements.
    fillBuffer(GL_ARRAY_BUFFER, vertexBuffer_, list.vertices().data(), list.vertices().size() * sizeof(Vertex),
               vertexCapacity_);
    fillBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_, list.indices().data(),
               list.indices().size() * sizeof(std::uint16_t), indexCapacity_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(QuadShader::kPosition);
    glEnableVertexAttribArray(QuadShader::kTexCoord);
    glEnableVertexAttribArray(QuadShader::kColor);
    glVertexAttribPointer(QuadShader::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(QuadShader::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Normalized: the colour bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(QuadShader::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
}

// The source factor is GL_ONE because colours are already multiplied by their alpha. A source of
// 0.5 with alpha 0.5 over 0.4 gives 0.5 + 0.4 * 0.5 = 0.7; additive gives 0.9.
void GLES2Renderer::setBlend(BlendMode blend)
{
    if (blend == BlendMode::Additive)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GLES2Renderer::render(const DrawList& list)
{
    lastDrawCalls_ = 0;
    if (!isReady()) return;
    setUpFrame(true);
    lastDrawCalls_ = submit(list);
    checkErrors();
    // After the frame, so that its own textures come first.
    for (const RefPtr<Texture>& texture : TextureCache::instance().takeReleaseRequests())
        textures_.release(texture.get());
    for (const RefPtr<Texture>& texture : TextureCache::instance().takeDecodeAheadRequests())
        if (preparesAhead_) textures_.decodeAhead(texture.get());
    for (RefPtr<Texture>& texture : TextureCache::instance().takeUploadAheadRequests())
        if (preparesAhead_) textures_.uploadAhead(std::move(texture));
    for (RefPtr<Texture>& texture : TextureCache::instance().takeStorageAheadRequests())
        if (preparesAhead_) textures_.storageAhead(std::move(texture));
    textures_.uploadOneAhead();
}

void GLES2Renderer::renderOverlay(const DrawList& list)
{
    if (!isReady()) return;
    setUpFrame(false);
    // The number of calls is dropped here, so lastDrawCalls_ keeps describing the last render().
    submit(list);
    checkErrors();
}

std::size_t GLES2Renderer::submit(const DrawList& list)
{
    if (list.commands().empty()) return 0;
    upload(list);
    // Textures this frame meets for the first time decode side by side.
    textures_.decodeAhead(list);

    std::size_t drawCalls = 0;
    bool haveBlend = false;
    BlendMode currentBlend = BlendMode::Premultiplied;
    GLuint currentTexture = 0;
    for (const DrawCommand& command : list.commands()) {
        if (command.indexCount == 0) continue;
        GLuint texture = textures_.glTextureFor(command.texture);
        if (!texture) continue;  // unloadable texture: logged once by the loader
        if (texture != currentTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            currentTexture = texture;
        }
        if (!haveBlend || command.blend != currentBlend) {
            setBlend(command.blend);
            currentBlend = command.blend;
            haveBlend = true;
        }
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(command.firstIndex) * sizeof(std::uint16_t)));
        ++drawCalls;
    }
    return drawCalls;
}

void GLES2Renderer::checkErrors()
{
    if (errorChecks_++ % kFramesPerErrorCheck != 0) return;
    const bool uploadsUnchecked = textures_.hasUncheckedUploads();
    const GLenum error = glGetError();
    if (uploadsUnchecked) {
        textures_.uploadsChecked(error);  // the uploads' failure, which the loader reports
        return;
    }
    if (error != GL_NO_ERROR && glErrorsLogged_ < kMaxGlErrorsLogged) {
        ++glErrorsLogged_;
        log("GLES2Renderer: GL error 0x%x while drawing a frame", error);
    }
}

}  // namespace eng
