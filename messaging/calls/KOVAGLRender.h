#pragma once

#include <string>

#include "platform/media/GLES2.h"

namespace parlivo {

class KOVAGLVoutOverlay;

// What the GL view asks of the renderer of a pixel format: the YUV part of its program, the
// upload of a frame and the state for drawing it. Called on the render thread with the view's
// context current.
class KOVAGLRender {
  public:
    virtual ~KOVAGLRender() = default;
    // Its textures exist.
    virtual bool isValid() const = 0;
    virtual std::string fragmentShader() const = 0;
    virtual void resolveUniforms(gl::GLuint program) = 0;
    virtual void render(const KOVAGLVoutOverlay& overlay) = 0;
    virtual bool prepareDisplay() = 0;
};

}  // namespace parlivo
