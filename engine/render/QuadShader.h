// The one shader program the renderer draws with: premultiplied textures
// times the vertex colour, whose rgb is premultiplied by its alpha here so
// that tint and opacity compose like the texture's own alpha.
#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace eng {

class QuadShader {
public:
    // Compiles and links (build()).
    QuadShader();
    ~QuadShader();
    QuadShader(const QuadShader&) = delete;
    QuadShader& operator=(const QuadShader&) = delete;

    // Compiles and links in the current context; on failure `isReady()` is
    // false and `error()` says why. Called again after abandon() for a new context.
    bool build();
    // Forgets the program without deleting it: it went with a lost context.
    void abandon();

    bool isReady() const { return program_ != 0; }
    const std::string& error() const { return error_; }
    GLuint program() const { return program_; }

    // Attribute locations, bound before linking.
    static constexpr GLuint kPosition = 0;
    static constexpr GLuint kTexCoord = 1;
    static constexpr GLuint kColor = 2;

    GLint projectionUniform() const { return projection_; }
    GLint textureUniform() const { return texture_; }

private:
    GLuint compile(GLenum kind, const char* source);
    GLuint program_ = 0;
    GLint projection_ = -1;
    GLint texture_ = -1;
    std::string error_;
};

}  // namespace eng
