#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace parlivo {

class GLDrawableLayer;

// A stand-in for the OpenGL ES 2 calls the video renderer makes, drawn in software. Each thread
// has its current context; the calls act on it and do nothing (answering 0) without one.
// Shaders compile from any non-empty source; the linked program runs the one pipeline the
// renderer uses: the position attribute through "modelViewProjectionMatrix", the texture
// coordinate attribute sampling the luminance textures bound to "SamplerY", "SamplerU" and
// "SamplerV" linearly, offset by (16/255, 0.5, 0.5) and turned into RGB by
// "colorConversionMatrix", alpha 1, into an RGBA8 renderbuffer.
namespace gl {

using GLuint = std::uint32_t;
using GLint = std::int32_t;
using GLenum = std::uint32_t;

enum : GLenum {
    NO_ERROR = 0,
    INVALID_ENUM = 0x0500,
    INVALID_VALUE = 0x0501,
    INVALID_OPERATION = 0x0502,
    TRIANGLE_STRIP = 0x0005,
    TEXTURE_2D = 0x0DE1,
    UNPACK_ALIGNMENT = 0x0CF5,
    PACK_ALIGNMENT = 0x0D05,
    UNSIGNED_BYTE = 0x1401,
    FLOAT = 0x1406,
    RGBA = 0x1908,
    LUMINANCE = 0x1909,
    TEXTURE_MAG_FILTER = 0x2800,
    TEXTURE_MIN_FILTER = 0x2801,
    TEXTURE_WRAP_S = 0x2802,
    TEXTURE_WRAP_T = 0x2803,
    LINEAR = 0x2601,
    CLAMP_TO_EDGE = 0x812F,
    TEXTURE0 = 0x84C0,
    FRAGMENT_SHADER = 0x8B30,
    VERTEX_SHADER = 0x8B31,
    COMPILE_STATUS = 0x8B81,
    LINK_STATUS = 0x8B82,
    VALIDATE_STATUS = 0x8B83,
    FRAMEBUFFER_COMPLETE = 0x8CD5,
    COLOR_ATTACHMENT0 = 0x8CE0,
    FRAMEBUFFER = 0x8D40,
    RENDERBUFFER = 0x8D41,
    RENDERBUFFER_WIDTH = 0x8D42,
    RENDERBUFFER_HEIGHT = 0x8D43,
    COLOR_BUFFER_BIT = 0x4000,
};

GLenum getError();

GLuint genFramebuffer();
void bindFramebuffer(GLenum target, GLuint framebuffer);
void deleteFramebuffer(GLuint framebuffer);
GLenum checkFramebufferStatus(GLenum target);
void framebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                             GLuint renderbuffer);
GLuint genRenderbuffer();
void bindRenderbuffer(GLenum target, GLuint renderbuffer);
void deleteRenderbuffer(GLuint renderbuffer);
GLint getRenderbufferParameter(GLenum target, GLenum name);

GLuint createShader(GLenum type);
void shaderSource(GLuint shader, const std::string& source);
void compileShader(GLuint shader);
GLint getShader(GLuint shader, GLenum name);
void deleteShader(GLuint shader);
GLuint createProgram();
void attachShader(GLuint program, GLuint shader);
void bindAttribLocation(GLuint program, GLuint index, const std::string& name);
void linkProgram(GLuint program);
void validateProgram(GLuint program);
GLint getProgram(GLuint program, GLenum name);
GLint getUniformLocation(GLuint program, const std::string& name);
void useProgram(GLuint program);
void deleteProgram(GLuint program);

void uniform1i(GLint location, GLint value);
void uniformMatrix3fv(GLint location, bool transpose, const float* values);
void uniformMatrix4fv(GLint location, bool transpose, const float* values);

GLuint genTexture();
void deleteTexture(GLuint texture);
void activeTexture(GLenum unit);
void bindTexture(GLenum target, GLuint texture);
void pixelStorei(GLenum name, GLint value);
void texImage2D(GLenum target, GLint level, GLenum internalFormat, GLint width, GLint height, GLint border,
                GLenum format, GLenum type, const void* pixels);
void texParameteri(GLenum target, GLenum name, GLint value);

void viewport(GLint x, GLint y, GLint width, GLint height);
void clearColor(float red, float green, float blue, float alpha);
void clear(GLenum mask);
void vertexAttribPointer(GLuint index, GLint size, GLenum type, bool normalized, GLint stride,
                         const float* values);
void enableVertexAttribArray(GLuint index);
void drawArrays(GLenum mode, GLint first, GLint count);
// Rows from the bottom, as GL reads them.
void readPixels(GLint x, GLint y, GLint width, GLint height, GLenum format, GLenum type, void* pixels);

}  // namespace gl

// An OpenGL ES 2 context: its objects and state. Current per thread.
class GLContext {
  public:
    static std::shared_ptr<GLContext> create();
    static std::shared_ptr<GLContext> currentContext();
    // Makes the context (or none) current on the calling thread.
    static bool setCurrentContext(std::shared_ptr<GLContext> context);
    ~GLContext();

    // Storage for the bound renderbuffer of the layer's pixel size.
    bool renderbufferStorage_fromDrawable(gl::GLenum target, GLDrawableLayer* layer);
    // Shows the bound renderbuffer on its layer.
    bool presentRenderbuffer(gl::GLenum target);

    struct State;
    State& state() { return *state_; }

  private:
    GLContext();
    std::unique_ptr<State> state_;
};

}  // namespace parlivo
