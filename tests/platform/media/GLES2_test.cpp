// The software GL ES 2 stand-in: contexts per thread, the renderbuffer of a drawable layer, and
// the one program it runs sampling luminance textures linearly.
#include "platform/media/GLES2.h"

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/GLDrawableLayer.h"

namespace parlivo {
namespace {

// A context current on this thread with a framebuffer on a layer of `width` × 1 pixels.
class GLES2Test : public ::testing::Test {
  protected:
    // The order matters: gl calls act on the context current on this thread, so that comes first.
    // The renderbuffer has to be bound before the layer gives it storage, and it is then attached
    // to the bound framebuffer.
    void SetUp() override {
        context = GLContext::create();
        GLContext::setCurrentContext(context);
        layer.setBoundsSize(4, 0.5);
        layer.setContentsScale(2);  // 8 × 1 pixels
        framebuffer = gl::genFramebuffer();
        gl::bindFramebuffer(gl::FRAMEBUFFER, framebuffer);
        renderbuffer = gl::genRenderbuffer();
        gl::bindRenderbuffer(gl::RENDERBUFFER, renderbuffer);
        ASSERT_TRUE(context->renderbufferStorage_fromDrawable(gl::RENDERBUFFER, &layer));
        gl::framebufferRenderbuffer(gl::FRAMEBUFFER, gl::COLOR_ATTACHMENT0, gl::RENDERBUFFER, renderbuffer);
    }
    // The current context belongs to the thread, not to the fixture, so it is cleared to keep it
    // from reaching the next test.
    void TearDown() override { GLContext::setCurrentContext(nullptr); }

    // Returns the shader whether or not it compiled; a test that cares asks for COMPILE_STATUS.
    gl::GLuint compiled(gl::GLenum type, const std::string& source) {
        const gl::GLuint shader = gl::createShader(type);
        gl::shaderSource(shader, source);
        gl::compileShader(shader);
        return shader;
    }

    std::shared_ptr<GLContext> context;
    // Starts at 8 × 1 pixels. A test that resizes it asks for the renderbuffer's storage again.
    GLDrawableLayer layer;
    gl::GLuint framebuffer = 0;
    gl::GLuint renderbuffer = 0;
};

TEST_F(GLES2Test, TheRenderbufferIsTheLayersPixelSizeAndCompleteOnlyWithStorage) {
    EXPECT_EQ(gl::getRenderbufferParameter(gl::RENDERBUFFER, gl::RENDERBUFFER_WIDTH), 8);
    EXPECT_EQ(gl::getRenderbufferParameter(gl::RENDERBUFFER, gl::RENDERBUFFER_HEIGHT), 1);
    EXPECT_EQ(gl::checkFramebufferStatus(gl::FRAMEBUFFER), gl::FRAMEBUFFER_COMPLETE);

    // An empty layer is accepted by the storage call and raises no error; the framebuffer status
    // is what shows that nothing can be drawn.
    layer.setBoundsSize(0, 0);
    ASSERT_TRUE(context->renderbufferStorage_fromDrawable(gl::RENDERBUFFER, &layer));
    EXPECT_NE(gl::checkFramebufferStatus(gl::FRAMEBUFFER), gl::FRAMEBUFFER_COMPLETE);
    EXPECT_EQ(gl::getError(), gl::NO_ERROR);
    // A renderbuffer target is not valid for a texture, which provokes the error on purpose.
    gl::bindTexture(gl::RENDERBUFFER, 0);
    EXPECT_EQ(gl::getError(), gl::INVALID_ENUM);
    EXPECT_EQ(gl::getError(), gl::NO_ERROR) << "reading the error clears it";
}

TEST_F(GLES2Test, AContextIsCurrentOnlyOnTheThreadThatMadeItCurrent) {
    // Both values start as what they must not be afterwards, a context and a nonzero name, so the
    // checks prove that the thread wrote them.
    std::shared_ptr<GLContext> elsewhere = context;
    gl::GLuint made = 1;
    std::thread other([&] {
        elsewhere = GLContext::currentContext();
        made = gl::genTexture();  // no context here: nothing is made
    });
    // The join comes before the reads, since the thread writes to these locals by reference.
    other.join();
    EXPECT_EQ(elsewhere, nullptr);
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(GLContext::currentContext(), context);
}

TEST_F(GLES2Test, AProgramLinksOnlyFromCompiledShadersOfBothKinds) {
    const gl::GLuint vertex = compiled(gl::VERTEX_SHADER, "void main() {}");
    EXPECT_EQ(gl::getShader(vertex, gl::COMPILE_STATUS), 1);
    // An empty source is the way to get a shader that fails to compile.
    const gl::GLuint broken = compiled(gl::FRAGMENT_SHADER, "");
    EXPECT_EQ(gl::getShader(broken, gl::COMPILE_STATUS), 0);
    const gl::GLuint program = gl::createProgram();
    gl::attachShader(program, vertex);
    gl::attachShader(program, broken);
    gl::linkProgram(program);
    EXPECT_EQ(gl::getProgram(program, gl::LINK_STATUS), 0);
    // A texture target is no shader type, so no shader is made and the name is 0.
    EXPECT_EQ(gl::createShader(gl::TEXTURE_2D), 0u);
    EXPECT_EQ(gl::getError(), gl::INVALID_ENUM);
}

TEST_F(GLES2Test, AStripSamplesItsLuminanceTexturesLinearlyThroughTheColourMatrix) {
    const gl::GLuint program = gl::createProgram();
    // The sources need to do no more than compile. The sampling and the colour matrix checked
    // below are not written in them.
    gl::attachShader(program, compiled(gl::VERTEX_SHADER, "void main() {}"));
    gl::attachShader(program, compiled(gl::FRAGMENT_SHADER, "void main() {}"));
    gl::linkProgram(program);
    gl::useProgram(program);

    // Y: a black texel beside a white one; U and V neutral.
    const std::array<std::uint8_t, 2> luma{16, 235};
    const std::uint8_t neutral = 128;
    std::array<gl::GLuint, 3> textures{};
    // Texture i goes on unit i and the matching sampler is told i. The unit has to be made active
    // before the bind, because the bind applies to the active unit. Y is two texels wide, U and V
    // one.
    for (int i = 0; i < 3; ++i) {
        textures[std::size_t(i)] = gl::genTexture();
        gl::activeTexture(gl::TEXTURE0 + gl::GLenum(i));
        gl::bindTexture(gl::TEXTURE_2D, textures[std::size_t(i)]);
        gl::texImage2D(gl::TEXTURE_2D, 0, gl::LUMINANCE, i == 0 ? 2 : 1, 1, 0, gl::LUMINANCE,
                       gl::UNSIGNED_BYTE, i == 0 ? luma.data() : &neutral);
        gl::uniform1i(gl::getUniformLocation(program, i == 0   ? "SamplerY"
                                                      : i == 1 ? "SamplerU"
                                                               : "SamplerV"),
                      i);
    }
    // Y' scaled by 255/219 into every channel.
    const float k = 255.0f / 219.0f;
    // The values go in column by column: the first column multiplies Y', and the zero columns drop
    // U and V. Luma 16 comes out as 0 and 235 as 255, since their distance of 219 is scaled by
    // 255/219.
    const std::array<float, 9> matrix{k, k, k, 0, 0, 0, 0, 0, 0};
    gl::uniformMatrix3fv(gl::getUniformLocation(program, "colorConversionMatrix"), false, matrix.data());
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl::uniformMatrix4fv(gl::getUniformLocation(program, "modelViewProjectionMatrix"), false,
                         identity.data());
    // The strip runs bottom left, bottom right, top left, top right and covers the whole clip
    // space. The texture coordinate s grows from left to right with it; t is turned over, which
    // does not matter for textures one row high.
    const std::array<float, 8> corners{-1, -1, 1, -1, -1, 1, 1, 1};
    const std::array<float, 8> texcoords{0, 1, 1, 1, 0, 0, 1, 0};
    // Attribute 0 is the position and 1 the texture coordinate, two floats a vertex. The pointers
    // refer to the arrays above, which must live until the draw.
    gl::vertexAttribPointer(0, 2, gl::FLOAT, false, 0, corners.data());
    gl::vertexAttribPointer(1, 2, gl::FLOAT, false, 0, texcoords.data());
    gl::viewport(0, 0, 8, 1);
    gl::drawArrays(gl::TRIANGLE_STRIP, 0, 4);
    ASSERT_EQ(gl::getError(), gl::NO_ERROR);

    std::vector<std::uint8_t> rgba(8 * 4);
    gl::readPixels(0, 0, 8, 1, gl::RGBA, gl::UNSIGNED_BYTE, rgba.data());
    // Pixel centres at s = 1/16, 3/16 … 15/16: clamped black, then a ramp, then clamped white.
    const std::array<int, 8> expected{0, 0, 32, 96, 159, 223, 255, 255};
    // The two texel centres lie at s = 1/4 and 3/4. Pixel 2 is at 5/16, an eighth of the way
    // between them, so it reads 255 / 8, about 32. Pixels 0 and 1 lie before the first centre and
    // stay black. The tolerance of 1 allows for rounding.
    for (std::size_t x = 0; x < 8; ++x) {
        EXPECT_NEAR(rgba[x * 4], expected[x], 1) << "pixel " << x;
        EXPECT_EQ(rgba[x * 4 + 3], 255);
    }
}

TEST_F(GLES2Test, ATriangleFillsExactlyThePixelsWhoseCentresLieInsideItInEitherWinding) {
    // The new size takes effect on the renderbuffer through the storage call that follows.
    layer.setBoundsSize(4, 4);  // 8 × 8 pixels
    ASSERT_TRUE(context->renderbufferStorage_fromDrawable(gl::RENDERBUFFER, &layer));
    const gl::GLuint program = gl::createProgram();
    gl::attachShader(program, compiled(gl::VERTEX_SHADER, "void main() {}"));
    gl::attachShader(program, compiled(gl::FRAGMENT_SHADER, "void main() {}"));
    gl::linkProgram(program);
    gl::useProgram(program);
    // One white texel on every unit; the matrix passes Y' alone.
    const std::uint8_t white = 255;
    const gl::GLuint texture = gl::genTexture();
    gl::bindTexture(gl::TEXTURE_2D, texture);
    gl::texImage2D(gl::TEXTURE_2D, 0, gl::LUMINANCE, 1, 1, 0, gl::LUMINANCE, gl::UNSIGNED_BYTE, &white);
    // Doubling the luma of a white texel takes it past full scale, so a covered pixel reads 255
    // after clamping.
    const std::array<float, 9> matrix{2, 2, 2, 0, 0, 0, 0, 0, 0};
    gl::uniformMatrix3fv(gl::getUniformLocation(program, "colorConversionMatrix"), false, matrix.data());
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl::uniformMatrix4fv(gl::getUniformLocation(program, "modelViewProjectionMatrix"), false,
                         identity.data());
    // The texture has a single texel, so one coordinate serves for the three vertices.
    const std::array<float, 6> texcoords{0, 0, 0, 0, 0, 0};
    gl::vertexAttribPointer(1, 2, gl::FLOAT, false, 0, texcoords.data());
    gl::viewport(0, 0, 8, 8);

    struct Case {
        const char* what;
        // Pixel (x, y) has its centre at ((x + 0.5) / 4 - 1, (y + 0.5) / 4 - 1).
        std::array<float, 6> corners;  // in clip space: 8 pixels span 2
        // Whether pixel (x, y), counted from the bottom left, is inside.
        bool (*inside)(int x, int y);
    };
    // The sliver's corners are (0, 0), (2, 0) and (0, 8) in pixels, so its slanted edge is 4x + y
    // = 8. With centres half a pixel in, that becomes 4x + y <= 5.5, or 5 in whole numbers: rows 0
    // to 5 of column 0 and rows 0 and 1 of column 1.
    const Case cases[] = {
        // Centres on the hypotenuse (x + y = 7) are inside.
        {"lower left, counter-clockwise", {-1, -1, 1, -1, -1, 1}, [](int x, int y) { return x + y <= 7; }},
        {"lower left, clockwise", {-1, -1, -1, 1, 1, -1}, [](int x, int y) { return x + y <= 7; }},
        // A steep sliver, two pixels wide at the bottom, none in the top rows.
        {"steep sliver", {-1, -1, -0.5f, -1, -1, 1}, [](int x, int y) { return 4 * x + y <= 5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing to transparent before each case removes the previous triangle and lets alpha
        // tell covered pixels from untouched ones.
        gl::clearColor(0, 0, 0, 0);
        gl::clear(gl::COLOR_BUFFER_BIT);
        gl::vertexAttribPointer(0, 2, gl::FLOAT, false, 0, c.corners.data());
        // Three vertices of a strip make one triangle.
        gl::drawArrays(gl::TRIANGLE_STRIP, 0, 3);
        ASSERT_EQ(gl::getError(), gl::NO_ERROR);
        std::vector<std::uint8_t> rgba(8 * 8 * 4);
        gl::readPixels(0, 0, 8, 8, gl::RGBA, gl::UNSIGNED_BYTE, rgba.data());
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Rows come bottom first, 8 pixels of 4 bytes each, which matches the way the
                // cases count y.
                const std::uint8_t* pixel = &rgba[std::size_t(y * 8 + x) * 4];
                EXPECT_EQ(pixel[3], c.inside(x, y) ? 255 : 0) << "pixel " << x << ", " << y;
                EXPECT_EQ(pixel[0], c.inside(x, y) ? 255 : 0) << "pixel " << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace parlivo
