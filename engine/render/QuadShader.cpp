/*
 * Builds the GL program for textured, tinted quads and keeps its uniform locations. The
 * constructor runs build(), which compiles both shaders, links them and stores the program only
 * once linking succeeded; a failure leaves its reason in error_. Building and destroying a built
 * program need the GL context to be current.
 */
#include "render/QuadShader.h"

#include <vector>

namespace eng {
namespace {

const char* const kVertexSource = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    v_texCoord = a_texCoord;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

// A vertex colour of (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5) before it multiplies the texel,
// so the result is premultiplied and needs a blend function that expects that.
const char* const kFragmentSource = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * vec4(v_color.rgb * v_color.a, v_color.a);
}
)";

std::string infoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the terminating zero, so 1 means an empty log.
    if (length <= 1) return "no details";
    std::vector<char> text(static_cast<std::size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

}  // namespace

QuadShader::QuadShader() { build(); }

bool QuadShader::build()
{
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexSource);
    // Skipped when the vertex shader failed, so that error_ keeps the first reason.
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, kFragmentSource) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        error_ = "shader link failed: " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    // Locations are settled by linking, so they are asked for again after each build.
    projection_ = glGetUniformLocation(program, "u_projection");
    texture_ = glGetUniformLocation(program, "u_texture");
    error_.clear();
    return true;
}

void QuadShader::abandon()
{
    // With 0 here the destructor deletes nothing; the old number could name another object in a
    // new context.
    program_ = 0;
    projection_ = texture_ = -1;
}

QuadShader::~QuadShader()
{
    if (program_) glDeleteProgram(program_);
}

GLuint QuadShader::compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    if (!shader) {
        error_ = "glCreateShader failed (no current GL context?)";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        error_ = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 " shader compile failed: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace eng
