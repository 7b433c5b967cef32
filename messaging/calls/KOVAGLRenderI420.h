#pragma once

#include <array>

#include "messaging/calls/KOVAGLRender.h"

namespace parlivo {

// The renderer of I420 frames: three luminance textures, turned into RGB by the BT.709
// video-range matrix. Its textures are deleted with it, in the context current then.
class KOVAGLRenderI420 : public KOVAGLRender {
  public:
    // Column order, as the shader takes it.
    static constexpr std::array<float, 9> kColorConversion709{1.164f, 1.164f, 1.164f,  0.0f, -0.213f,
                                                              2.112f, 1.793f, -0.533f, 0.0f};

    ~KOVAGLRenderI420() override;

    bool isValid() const override { return textures_[0] != 0; }
    std::string fragmentShader() const override;
    void resolveUniforms(gl::GLuint program) override;
    void render(const KOVAGLVoutOverlay& overlay) override;
    bool prepareDisplay() override;

  private:
    gl::GLint uniform_ = -1;
    std::array<gl::GLint, 3> uniformSamplers_{-1, -1, -1};
    std::array<gl::GLuint, 3> textures_{};
    const float* preferredConversion_ = kColorConversion709.data();
};

}  // namespace parlivo
