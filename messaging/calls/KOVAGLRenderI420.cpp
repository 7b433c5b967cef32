/*
 * Uploads the three planes of an I420 frame as separate textures and sets up the state that lets a
 * shader combine them into RGB. The uniforms are resolved once the program is linked; after that,
 * render() fills the textures and prepareDisplay() binds them for the draw call. The program must
 * be in use by then, because prepareDisplay() sets its uniforms.
 */
#include "messaging/calls/KOVAGLRenderI420.h"

#include "messaging/calls/KOVAGLVoutOverlay.h"

namespace parlivo {

KOVAGLRenderI420::~KOVAGLRenderI420() {
    for (const gl::GLuint texture : textures_) {
        if (texture) {
            gl::deleteTexture(texture);
        }
    }
}

// Luminance is shifted down by 16/255 and both chroma values by 0.5 before the matrix is applied.
// A Y byte of 235 with neutral chroma gives (235 - 16) / 255 * 1.164, about 1.0 in each channel:
// white.
std::string KOVAGLRenderI420::fragmentShader() const {
    return "varying highp vec2 v_texcoord; precision mediump float; uniform sampler2D SamplerY; uniform "
           "sampler2D SamplerU; uniform sampler2D SamplerV; uniform mat3 colorConversionMatrix; void main() "
           "{ "
           "mediump vec3 yuv; lowp vec3 rgb; yuv.x = (texture2D(SamplerY, v_texcoord).r - (16.0/255.0)); "
           "yuv.y = "
           "(texture2D(SamplerU, v_texcoord).r - 0.5); yuv.z = (texture2D(SamplerV, v_texcoord).r - 0.5); "
           "rgb = "
           "colorConversionMatrix * yuv; gl_FragColor = vec4(rgb,1); }";
}

void KOVAGLRenderI420::resolveUniforms(gl::GLuint program) {
    uniformSamplers_ = {gl::getUniformLocation(program, "SamplerY"),
                        gl::getUniformLocation(program, "SamplerU"),
                        gl::getUniformLocation(program, "SamplerV")};
    uniform_ = gl::getUniformLocation(program, "colorConversionMatrix");
}

void KOVAGLRenderI420::render(const KOVAGLVoutOverlay& overlay) {
    // Rows are read tightly packed. With GL's default alignment of 4, a plane with a pitch of 161
    // would be read as if each row took 164 bytes, and the picture would shear.
    gl::pixelStorei(gl::UNPACK_ALIGNMENT, 1);
    if (!isValid()) {
        for (gl::GLuint& texture : textures_) {
            texture = gl::genTexture();
        }
    }
    preferredConversion_ = kColorConversion709.data();
    for (int plane = 0; plane < 3; ++plane) {
        gl::bindTexture(gl::TEXTURE_2D, textures_[std::size_t(plane)]);
        // The texture is as wide as the pitch, so padding at the row ends is uploaded too; the
        // view leaves it out through its texture coordinates.
        gl::texImage2D(gl::TEXTURE_2D, 0, gl::LUMINANCE, overlay.pitch(plane), overlay.planeHeight(plane), 0,
                       gl::LUMINANCE, gl::UNSIGNED_BYTE, overlay.pixel(plane));
        // GL ES 2 samples a texture without mipmaps, or one whose size is not a power of two, only
        // with a non-mipmap filter and clamped edges.
        gl::texParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, gl::LINEAR);
        gl::texParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, gl::LINEAR);
        gl::texParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
        gl::texParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
    }
}

// Fails until a first frame has created the textures. Afterwards plane i sits on texture unit i,
// and its sampler is pointed at that unit.
bool KOVAGLRenderI420::prepareDisplay() {
    if (!isValid()) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        gl::activeTexture(gl::TEXTURE0 + gl::GLenum(i));
        gl::bindTexture(gl::TEXTURE_2D, textures_[std::size_t(i)]);
        gl::uniform1i(uniformSamplers_[std::size_t(i)], i);
    }
    gl::uniformMatrix3fv(uniform_, false, preferredConversion_);
    return true;
}

}  // namespace parlivo
