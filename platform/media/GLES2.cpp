/*
 * Draws three luminance textures as one colour picture in software, behind functions shaped like
 * OpenGL ES 2. Each call that has an effect works on the context current on its thread, and
 * without one it does nothing or returns a neutral value. Shader source is never run: drawArrays
 * places the vertices with the stored matrix, and rasterise samples the planes and applies the
 * colour matrix. A draw needs a linked program in use, both attribute arrays, and a bound
 * framebuffer whose renderbuffer exists. Pixels stay in the renderbuffer, where readPixels finds
 * them, and presenting only notifies the layer.
 */
#include "platform/media/GLES2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/media/GLDrawableLayer.h"

namespace parlivo {

// The objects a context holds; named, not anonymous, as the context's state keeps them.
namespace globjects {

// Four bytes a pixel, so rgba holds width × height × 4 bytes once storage is made and is empty
// before. The layer is not owned and must still exist when the buffer is presented.
struct Renderbuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the bottom
    GLDrawableLayer* layer = nullptr;
};

// One byte a texel with no padding between rows, whatever the alignment of the uploaded data was.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> luminance;
};

struct Shader {
    gl::GLenum type = 0;
    std::string source;
    bool compiled = false;
};

// Holds shader names rather than pointers, so a shader deleted before linking is simply not found.
// The linked flag keeps its value until the next link, even if the shaders are deleted after it.
struct Program {
    std::vector<gl::GLuint> shaders;
    bool linked = false;
    bool validated = false;
};

}  // namespace globjects

namespace {

using globjects::Program;
using globjects::Renderbuffer;
using globjects::Shader;
using globjects::Texture;

// The uniforms the program knows, by location.
enum Uniform : gl::GLint { kMvp = 0, kColorMatrix, kSamplerY, kSamplerU, kSamplerV, kUniformCount };
// The order must match the Uniform enumerators: getUniformLocation returns an index into this
// array, and the setters compare it with them. "SamplerU", for example, is at index 3, which is
// kSamplerU.
constexpr std::array<const char*, kUniformCount> kUniformNames{
    "modelViewProjectionMatrix", "colorConversionMatrix", "SamplerY", "SamplerU", "SamplerV"};

// Each thread has its own current context, and the shared pointer keeps that context alive as long
// as it is current there.
thread_local std::shared_ptr<GLContext> tCurrent;

}  // namespace

// All object kinds draw their names from the one counter, which starts at 1, so 0 is free to mean
// none. Deleting an object leaves its name in any binding; as the counter only goes up, the old
// name does not come to mean a newer object.
struct GLContext::State {
    gl::GLenum error = gl::NO_ERROR;
    gl::GLuint nextName = 1;
    std::map<gl::GLuint, gl::GLuint> framebuffers;  // framebuffer → its colour renderbuffer
    std::map<gl::GLuint, Renderbuffer> renderbuffers;
    std::map<gl::GLuint, Texture> textures;
    std::map<gl::GLuint, Shader> shaders;
    std::map<gl::GLuint, Program> programs;
    gl::GLuint boundFramebuffer = 0;
    gl::GLuint boundRenderbuffer = 0;
    gl::GLuint program = 0;
    int activeUnit = 0;
    std::array<gl::GLuint, 8> unitTextures{};
    int unpackAlignment = 4;
    std::array<int, 4> viewport{};
    std::array<float, 4> clearColor{};
    // The matrices and sampler units belong to the context, not to a program, so they survive a
    // change of program.
    std::array<float, 16> mvp{};
    std::array<float, 9> colorMatrix{};
    std::array<int, 3> samplers{};
    // These point at the caller's arrays, which are not copied. They are read in drawArrays and
    // have to stay valid until then.
    std::array<const float*, 2> attributes{};

    // The first error is kept and later ones are dropped until getError clears it.
    void fail(gl::GLenum code) {
        if (error == gl::NO_ERROR) {
            error = code;
        }
    }
    // Follows the bound framebuffer to its attached renderbuffer by name, at each use. Null when
    // either is missing, which includes framebuffer 0, since no entry has that name. The pointer
    // is good until that renderbuffer is deleted.
    Renderbuffer* drawTarget() {
        const auto framebuffer = framebuffers.find(boundFramebuffer);
        if (framebuffer == framebuffers.end()) {
            return nullptr;
        }
        const auto renderbuffer = renderbuffers.find(framebuffer->second);
        return renderbuffer == renderbuffers.end() ? nullptr : &renderbuffer->second;
    }
};

GLContext::GLContext() : state_(std::make_unique<State>()) {}
// Defined here because the unique_ptr needs the complete State type to delete it.
GLContext::~GLContext() = default;

std::shared_ptr<GLContext> GLContext::create() {
    return std::shared_ptr<GLContext>(new GLContext());
}

std::shared_ptr<GLContext> GLContext::currentContext() {
    return tCurrent;
}

// A null context leaves the thread with none current, and the previous one is released.
bool GLContext::setCurrentContext(std::shared_ptr<GLContext> context) {
    tCurrent = std::move(context);
    return true;
}

// Takes the layer's pixel size as it is now, so a later change of bounds or scale has no effect
// until this is called again. The old picture is lost, as the bytes are set to 0: 100 × 50 points
// at scale 2 give 200 × 100 pixels and 80000 bytes. A refusal returns false and sets no GL error.
bool GLContext::renderbufferStorage_fromDrawable(gl::GLenum target, GLDrawableLayer* layer) {
    const auto found = state_->renderbuffers.find(state_->boundRenderbuffer);
    if (target != gl::RENDERBUFFER || found == state_->renderbuffers.end() || !layer) {
        return false;
    }
    Renderbuffer& buffer = found->second;
    layer->pixelSize(buffer.width, buffer.height);
    buffer.rgba.assign(std::size_t(buffer.width) * std::size_t(buffer.height) * 4, 0);
    buffer.layer = layer;
    return true;
}

// Only storage taken from a layer can be presented. No pixels are copied; the layer just counts
// the frame.
bool GLContext::presentRenderbuffer(gl::GLenum target) {
    const auto found = state_->renderbuffers.find(state_->boundRenderbuffer);
    if (target != gl::RENDERBUFFER || found == state_->renderbuffers.end() || !found->second.layer) {
        return false;
    }
    found->second.layer->didPresent();
    return true;
}

namespace gl {

namespace {

GLContext::State* current() {
    return tCurrent ? &tCurrent->state() : nullptr;
}

// A byte from 0 to 1, rounded half away from zero as std::lround does, without its call: the
// fraction of a float of this size is exact.
std::uint8_t toByte(float value) {
    // The clamp keeps the result within a byte: 0.5 scales to 127.5 and becomes 128, while 1 gives
    // exactly 255 with no fraction to round up.
    const float scaled = std::clamp(value, 0.0f, 1.0f) * 255.0f;
    const int whole = int(scaled);
    return std::uint8_t(scaled - float(whole) >= 0.5f ? whole + 1 : whole);
}

// A luminance texture sampled linearly with its edges clamped, from 0 to 1. Sampling is most of
// a frame's work: a texel square wholly inside the texture is read straight from its two rows.
class LinearSampler {
  public:
    // A missing or empty texture leaves texels_ null, and sample then returns 0. The pointer leads
    // into the texture's own bytes, so the texture must not be uploaded again or deleted while the
    // sampler is in use.
    explicit LinearSampler(const Texture* texture)
        : texels_(texture && texture->width > 0 && texture->height > 0 ? texture->luminance.data() : nullptr),
          width_(texels_ ? texture->width : 0),
          height_(texels_ ? texture->height : 0) {}

    float sample(float s, float t) const {
        if (!texels_) {
            return 0;
        }
        // Texel centres lie at half units, hence the shift. With width 4, s = 0.5 gives u = 1.5,
        // an equal mix of texels 1 and 2; s = 0 gives -0.5, whose neighbours -1 and 0 both clamp
        // to texel 0.
        const float u = s * float(width_) - 0.5f;
        const float v = t * float(height_) - 0.5f;
        const int x0 = floorToInt(u);
        const int y0 = floorToInt(v);
        const float fx = u - float(x0);
        const float fy = v - float(y0);
        float topLeft, topRight, bottomLeft, bottomRight;
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < width_ && y0 + 1 < height_) {
            const std::uint8_t* top = texels_ + std::size_t(y0) * std::size_t(width_) + std::size_t(x0);
            const std::uint8_t* bottom = top + width_;
            topLeft = float(top[0]);
            topRight = float(top[1]);
            bottomLeft = float(bottom[0]);
            bottomRight = float(bottom[1]);
        } else {
            topLeft = texel(x0, y0);
            topRight = texel(x0 + 1, y0);
            bottomLeft = texel(x0, y0 + 1);
            bottomRight = texel(x0 + 1, y0 + 1);
        }
        const float top = topLeft * (1 - fx) + topRight * fx;
        const float bottom = bottomLeft * (1 - fx) + bottomRight * fx;
        return (top * (1 - fy) + bottom * fy) / 255.0f;
    }

  private:
    // The cast truncates towards zero, so -0.5 becomes 0, which is greater than the value, and is
    // lowered to -1. Without that step the fraction at the left and bottom edges would be
    // negative.
    static int floorToInt(float value) {
        const int truncated = int(value);
        return float(truncated) > value ? truncated - 1 : truncated;
    }
    float texel(int x, int y) const {
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
        return float(texels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]);
    }

    const std::uint8_t* texels_;
    int width_;
    int height_;
};

struct Vertex {
    float x, y;  // window pixels
    float s, t;
};

// A triangle's barycentric weights of a pixel centre: a pixel is covered when all three are at
// least 0, so both triangles of a shared edge draw the pixels on it.
struct Barycentric {
    const Vertex& a;
    const Vertex& b;
    const Vertex& c;
    // Twice the triangle's signed area, and never 0 here. Dividing by it makes the weights
    // positive inside for either winding.
    float area;

    // Sets wa and wb even when the pixel is not covered; the weight of c is what they leave of 1.
    // For a (0,0), b (4,0), c (0,4) the area is 16, and pixel (0,0), with its centre at (0.5,0.5),
    // gets 0.75, 0.125 and 0.125.
    bool covers(int x, int y, float& wa, float& wb) const {
        const float px = float(x) + 0.5f;
        const float py = float(y) + 0.5f;
        wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
        wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
        return !(wa < 0 || wb < 0 || 1 - wa - wb < 0);
    }
    bool covers(int x, int y) const {
        float wa, wb;
        return covers(x, y, wa, wb);
    }
    // The covered pixels of row `y` within [minX, maxX): where the three edges cross the row's
    // centre line, settled against `covers` at both ends. Empty when first >= last.
    std::pair<int, int> span(int y, int minX, int maxX) const {
        const double py = double(y) + 0.5;
        double from = minX;
        double to = maxX;
        const std::array<std::pair<const Vertex*, const Vertex*>, 3> edges{{{&a, &b}, {&b, &c}, {&c, &a}}};
        for (const auto& [p, q] : edges) {
            const double dy = double(q->y) - double(p->y);
            // A horizontal edge has no single crossing with the row and would divide by zero. It
            // sets no limit here, and covers still rejects pixels beyond it.
            if (dy == 0) {
                continue;
            }
            const double crossing = double(p->x) + (py - double(p->y)) * (double(q->x) - double(p->x)) / dy;
            // The inside lies to one side of each edge, by the triangle's winding and the
            // edge's direction.
            if ((dy > 0) == (area > 0)) {
                // In the triangle (0,0), (4,0), (0,4), row 0 has its centre line at 0.5. The edge
                // from (4,0) to (0,4) rises, as the area is positive, and limits the right side to
                // 3.5; the falling edge limits the left side to 0.
                to = std::min(to, crossing);
            } else {
                from = std::max(from, crossing);
            }
        }
        // A pixel wide on each side; the walks below settle the ends.
        int first = int(std::clamp(std::floor(from - 0.5), double(minX), double(maxX)));
        // One past the final pixel, hence the extra 1. A right limit of 3.5 gives 4, and pixel 3,
        // whose centre lies right on the edge, is kept because its weight is 0.
        int last = int(std::clamp(std::ceil(to - 0.5) + 1, double(minX), double(maxX)));
        // The crossings are computed in double and covers in float, so they can disagree at an
        // edge. Each end first moves out over covered pixels, then in over uncovered ones, so
        // covers has the last word. In an empty row the two ends meet.
        while (first > minX && covers(first - 1, y)) {
            --first;
        }
        while (first < last && !covers(first, y)) {
            ++first;
        }
        while (last < maxX && covers(last, y)) {
            ++last;
        }
        while (last > first && !covers(last - 1, y)) {
            --last;
        }
        return {first, last};
    }
};

void rasterise(GLContext::State& state, Renderbuffer& target, const Vertex& a, const Vertex& b,
               const Vertex& c) {
    // Zero means the three points lie on one line; there is nothing to fill, and the divisions
    // below need another value.
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (area == 0) {
        return;
    }
    // The box is the triangle's own, cut to the viewport and to the target. The limits of 0 and
    // the target's size are what keep the pixel writes inside rgba, since a viewport may reach
    // beyond the buffer.
    const int minX = std::max({state.viewport[0], 0, int(std::floor(std::min({a.x, b.x, c.x})))});
    const int maxX = std::min(
        {state.viewport[0] + state.viewport[2], target.width, int(std::ceil(std::max({a.x, b.x, c.x})))});
    const int minY = std::max({state.viewport[1], 0, int(std::floor(std::min({a.y, b.y, c.y})))});
    const int maxY = std::min(
        {state.viewport[1] + state.viewport[3], target.height, int(std::ceil(std::max({a.y, b.y, c.y})))});
    std::array<LinearSampler, 3> planes{LinearSampler(nullptr), LinearSampler(nullptr),
                                        LinearSampler(nullptr)};
    for (std::size_t i = 0; i < 3; ++i) {
        // uniform1i stores any number, so it is brought into the range of the eight units before
        // it is used as an index.
        const int unit = std::clamp(state.samplers[i], 0, 7);
        const auto found = state.textures.find(state.unitTextures[std::size_t(unit)]);
        // A unit with no texture bound, or a deleted one, gets an empty sampler that reads 0.
        planes[i] = LinearSampler(found == state.textures.end() ? nullptr : &found->second);
    }
    const Barycentric triangle{a, b, c, area};
    // Texture coordinates are affine across the triangle: a row's are worked out at its first
    // pixel, then stepped per pixel by how they change along x.
    const float dwa = (b.y - c.y) / area;
    const float dwb = (c.y - a.y) / area;
    const float dsdx = dwa * (a.s - c.s) + dwb * (b.s - c.s);
    const float dtdx = dwa * (a.t - c.t) + dwb * (b.t - c.t);
    const auto& m = state.colorMatrix;
    for (int y = minY; y < maxY; ++y) {
        const auto [first, last] = triangle.span(y, minX, maxX);
        if (first >= last) {
            continue;
        }
        float wa, wb;
        triangle.covers(first, y, wa, wb);
        const float wc = 1 - wa - wb;
        const float s0 = wa * a.s + wb * b.s + wc * c.s;
        const float t0 = wa * a.t + wb * b.t + wc * c.t;
        std::uint8_t* pixel =
            target.rgba.data() + (std::size_t(y) * std::size_t(target.width) + std::size_t(first)) * 4;
        for (int x = first; x < last; ++x, pixel += 4) {
            // Multiplied from the row's first pixel rather than added up, so rounding errors do
            // not build up along a wide row.
            const float step = float(x - first);
            const float s = s0 + step * dsdx;
            const float t = t0 + step * dtdx;
            // The offsets come off before the matrix is applied: a Y byte of 16 becomes 0, and U
            // and V become signed values around 0.
            const float yy = planes[0].sample(s, t) - 16.0f / 255.0f;
            const float uu = planes[1].sample(s, t) - 0.5f;
            const float vv = planes[2].sample(s, t) - 0.5f;
            // Column order: m[0..2] is the first column.
            pixel[0] = toByte(m[0] * yy + m[3] * uu + m[6] * vv);
            pixel[1] = toByte(m[1] * yy + m[4] * uu + m[7] * vv);
            pixel[2] = toByte(m[2] * yy + m[5] * uu + m[8] * vv);
            // The pixel is replaced outright, with no blending, and is always opaque.
            pixel[3] = 255;
        }
    }
}

}  // namespace

GLenum getError() {
    auto* state = current();
    if (!state) {
        return NO_ERROR;
    }
    // Reading the error also clears it, which lets the next failure be recorded.
    return std::exchange(state->error, NO_ERROR);
}

GLuint genFramebuffer() {
    auto* state = current();
    if (!state) {
        return 0;
    }
    const GLuint name = state->nextName++;
    // The framebuffer exists from now on, with 0 for no renderbuffer attached.
    state->framebuffers[name] = 0;
    return name;
}

void bindFramebuffer(GLenum target, GLuint framebuffer) {
    if (auto* state = current()) {
        if (target != FRAMEBUFFER) {
            return state->fail(INVALID_ENUM);
        }
        // An unknown name is accepted here; drawTarget then finds nothing, and draws fail or are
        // skipped.
        state->boundFramebuffer = framebuffer;
    }
}

void deleteFramebuffer(GLuint framebuffer) {
    if (auto* state = current()) {
        state->framebuffers.erase(framebuffer);
    }
}

GLenum checkFramebufferStatus(GLenum target) {
    auto* state = current();
    if (!state || target != FRAMEBUFFER) {
        return 0;
    }
    const Renderbuffer* buffer = state->drawTarget();
    // Complete takes an attached renderbuffer with a size, so storage must have been made first.
    // Any other case gives 0, not a specific reason.
    return buffer && buffer->width > 0 && buffer->height > 0 ? GLenum(FRAMEBUFFER_COMPLETE) : GLenum(0);
}

void framebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                             GLuint renderbuffer) {
    if (auto* state = current()) {
        const auto framebuffer = state->framebuffers.find(state->boundFramebuffer);
        if (target != FRAMEBUFFER || attachment != COLOR_ATTACHMENT0 || renderbufferTarget != RENDERBUFFER) {
            return state->fail(INVALID_ENUM);
        }
        if (framebuffer == state->framebuffers.end()) {
            return state->fail(INVALID_OPERATION);
        }
        // Only the name is stored, so storage made for the renderbuffer later is seen through it
        // too.
        framebuffer->second = renderbuffer;
    }
}

GLuint genRenderbuffer() {
    auto* state = current();
    if (!state) {
        return 0;
    }
    const GLuint name = state->nextName++;
    // The index operator is used for its side effect of adding an empty entry.
    state->renderbuffers[name];
    return name;
}

void bindRenderbuffer(GLenum target, GLuint renderbuffer) {
    if (auto* state = current()) {
        if (target != RENDERBUFFER) {
            return state->fail(INVALID_ENUM);
        }
        state->boundRenderbuffer = renderbuffer;
    }
}

void deleteRenderbuffer(GLuint renderbuffer) {
    if (auto* state = current()) {
        state->renderbuffers.erase(renderbuffer);
    }
}

GLint getRenderbufferParameter(GLenum target, GLenum name) {
    auto* state = current();
    if (!state) {
        return 0;
    }
    const auto found = state->renderbuffers.find(state->boundRenderbuffer);
    if (target != RENDERBUFFER || found == state->renderbuffers.end()) {
        state->fail(INVALID_OPERATION);
        return 0;
    }
    // Gives the size in pixels that the storage got from the layer, or 0 before there is storage.
    // Any other parameter also gives 0, without an error.
    return name == RENDERBUFFER_WIDTH    ? found->second.width
           : name == RENDERBUFFER_HEIGHT ? found->second.height
                                         : 0;
}

GLuint createShader(GLenum type) {
    auto* state = current();
    if (!state) {
        return 0;
    }
    if (type != VERTEX_SHADER && type != FRAGMENT_SHADER) {
        state->fail(INVALID_ENUM);
        return 0;
    }
    const GLuint name = state->nextName++;
    state->shaders[name].type = type;
    return name;
}

void shaderSource(GLuint shader, const std::string& source) {
    if (auto* state = current(); state && state->shaders.count(shader)) {
        state->shaders[shader].source = source;
    }
}

void compileShader(GLuint shader) {
    if (auto* state = current(); state && state->shaders.count(shader)) {
        Shader& compiled = state->shaders[shader];
        // Nothing is parsed: the source passes if it contains this exact text, so an empty source
        // or one with "void main(void)" does not compile.
        compiled.compiled = compiled.source.find("void main()") != std::string::npos;
    }
}

GLint getShader(GLuint shader, GLenum name) {
    auto* state = current();
    if (!state || !state->shaders.count(shader) || name != COMPILE_STATUS) {
        return 0;
    }
    return state->shaders[shader].compiled ? 1 : 0;
}

void deleteShader(GLuint shader) {
    if (auto* state = current()) {
        state->shaders.erase(shader);
    }
}

GLuint createProgram() {
    auto* state = current();
    if (!state) {
        return 0;
    }
    const GLuint name = state->nextName++;
    state->programs[name];
    return name;
}

void attachShader(GLuint program, GLuint shader) {
    if (auto* state = current(); state && state->programs.count(program)) {
        state->programs[program].shaders.push_back(shader);
    }
}

// Does nothing, as the indices are fixed: drawArrays takes positions from 0 and texture
// coordinates from 1.
void bindAttribLocation(GLuint, GLuint, const std::string&) {}

void linkProgram(GLuint program) {
    auto* state = current();
    if (!state || !state->programs.count(program)) {
        return;
    }
    Program& linked = state->programs[program];
    bool vertex = false;
    bool fragment = false;
    // Linking takes at least one compiled shader of each type. Names of deleted shaders are
    // skipped, so linking again after deleting them turns the flag off.
    for (const GLuint shader : linked.shaders) {
        const auto found = state->shaders.find(shader);
        if (found != state->shaders.end() && found->second.compiled) {
            vertex = vertex || found->second.type == VERTEX_SHADER;
            fragment = fragment || found->second.type == FRAGMENT_SHADER;
        }
    }
    linked.linked = vertex && fragment;
}

void validateProgram(GLuint program) {
    if (auto* state = current(); state && state->programs.count(program)) {
        state->programs[program].validated = state->programs[program].linked;
    }
}

GLint getProgram(GLuint program, GLenum name) {
    auto* state = current();
    if (!state || !state->programs.count(program)) {
        return 0;
    }
    const Program& found = state->programs[program];
    return name == LINK_STATUS ? found.linked : name == VALIDATE_STATUS ? found.validated : 0;
}

GLint getUniformLocation(GLuint program, const std::string& name) {
    auto* state = current();
    if (!state || !state->programs.count(program)) {
        return -1;
    }
    const auto found = std::find(kUniformNames.begin(), kUniformNames.end(), name);
    // The location is the same for every program, linked or not. An unknown name gives -1, which
    // the uniform setters ignore.
    return found == kUniformNames.end() ? -1 : GLint(found - kUniformNames.begin());
}

void useProgram(GLuint program) {
    if (auto* state = current()) {
        state->program = program;
    }
}

void deleteProgram(GLuint program) {
    if (auto* state = current()) {
        state->programs.erase(program);
    }
}

void uniform1i(GLint location, GLint value) {
    if (auto* state = current(); state && location >= kSamplerY && location <= kSamplerV) {
        // Locations 2 to 4 become indices 0 to 2, the order in which rasterise reads the planes.
        state->samplers[std::size_t(location - kSamplerY)] = value;
    }
}

void uniformMatrix3fv(GLint location, bool, const float* values) {
    if (auto* state = current(); state && location == kColorMatrix) {
        // Nine floats are read and kept in column order; the transpose argument is ignored.
        std::copy(values, values + 9, state->colorMatrix.begin());
    }
}

void uniformMatrix4fv(GLint location, bool, const float* values) {
    if (auto* state = current(); state && location == kMvp) {
        std::copy(values, values + 16, state->mvp.begin());
    }
}

GLuint genTexture() {
    auto* state = current();
    if (!state) {
        return 0;
    }
    const GLuint name = state->nextName++;
    state->textures[name];
    return name;
}

void deleteTexture(GLuint texture) {
    if (auto* state = current()) {
        state->textures.erase(texture);
    }
}

void activeTexture(GLenum unit) {
    if (auto* state = current()) {
        if (unit < TEXTURE0 || unit >= TEXTURE0 + state->unitTextures.size()) {
            return state->fail(INVALID_ENUM);
        }
        state->activeUnit = int(unit - TEXTURE0);
    }
}

void bindTexture(GLenum target, GLuint texture) {
    if (auto* state = current()) {
        if (target != TEXTURE_2D) {
            return state->fail(INVALID_ENUM);
        }
        // Binds to the unit chosen by the last activeTexture, so that call has to come first.
        state->unitTextures[std::size_t(state->activeUnit)] = texture;
    }
}

void pixelStorei(GLenum name, GLint value) {
    if (auto* state = current(); state && name == UNPACK_ALIGNMENT) {
        state->unpackAlignment = value;
    }
}

void texImage2D(GLenum target, GLint, GLenum internalFormat, GLint width, GLint height, GLint, GLenum format,
                GLenum type, const void* pixels) {
    auto* state = current();
    if (!state) {
        return;
    }
    if (target != TEXTURE_2D || internalFormat != LUMINANCE || format != LUMINANCE || type != UNSIGNED_BYTE) {
        return state->fail(INVALID_ENUM);
    }
    if (width < 0 || height < 0) {
        return state->fail(INVALID_VALUE);
    }
    const auto found = state->textures.find(state->unitTextures[std::size_t(state->activeUnit)]);
    if (found == state->textures.end()) {
        return state->fail(INVALID_OPERATION);
    }
    Texture& texture = found->second;
    texture.width = width;
    texture.height = height;
    // Done before the null test, so a call without pixels still gives a texture of this size,
    // filled with 0.
    texture.luminance.assign(std::size_t(width) * std::size_t(height), 0);
    if (!pixels) {
        return;
    }
    // At least 1, as the next line divides by it.
    const int alignment = std::max(1, state->unpackAlignment);
    // Rounds the width up to the alignment: 5 texels at alignment 4 take 8 bytes in the source,
    // and the last 3 are skipped. Data packed without padding needs an alignment of 1 unless its
    // width is already a multiple.
    const std::size_t rowLength = std::size_t((width + alignment - 1) / alignment * alignment);
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    for (int row = 0; row < height; ++row) {
        std::memcpy(&texture.luminance[std::size_t(row) * std::size_t(width)],
                    bytes + std::size_t(row) * rowLength, std::size_t(width));
    }
}

// Ignored: sampling is linear with clamped edges whatever is asked.
void texParameteri(GLenum, GLenum, GLint) {}

void viewport(GLint x, GLint y, GLint width, GLint height) {
    if (auto* state = current()) {
        state->viewport = {x, y, width, height};
    }
}

void clearColor(float red, float green, float blue, float alpha) {
    if (auto* state = current()) {
        state->clearColor = {red, green, blue, alpha};
    }
}

void clear(GLenum mask) {
    auto* state = current();
    Renderbuffer* target = state ? state->drawTarget() : nullptr;
    if (!target || !(mask & COLOR_BUFFER_BIT)) {
        return;
    }
    std::array<std::uint8_t, 4> colour{};
    for (std::size_t c = 0; c < 4; ++c) {
        colour[c] = toByte(state->clearColor[c]);
    }
    // Covers the whole buffer, whatever the viewport.
    for (std::size_t i = 0; i < target->rgba.size(); i += 4) {
        std::memcpy(&target->rgba[i], colour.data(), 4);
    }
}

void vertexAttribPointer(GLuint index, GLint size, GLenum type, bool, GLint stride, const float* values) {
    if (auto* state = current()) {
        // Only pairs of floats with stride 0 are taken, because drawArrays reads element i at 2 ×
        // i and 2 × i + 1.
        if (index > 1 || size != 2 || type != FLOAT || stride != 0) {
            return state->fail(INVALID_VALUE);
        }
        state->attributes[index] = values;
    }
}

void enableVertexAttribArray(GLuint) {}

void drawArrays(GLenum mode, GLint first, GLint count) {
    auto* state = current();
    if (!state) {
        return;
    }
    const auto program = state->programs.find(state->program);
    Renderbuffer* target = state->drawTarget();
    // All conditions are tested before any vertex is read. The two arrays must hold first + count
    // pairs, as their length is not known here.
    if (mode != TRIANGLE_STRIP || program == state->programs.end() || !program->second.linked || !target ||
        !state->attributes[0] || !state->attributes[1]) {
        return state->fail(INVALID_OPERATION);
    }
    std::vector<Vertex> vertices;
    const auto& m = state->mvp;
    for (GLint i = first; i < first + count; ++i) {
        const float px = state->attributes[0][2 * i];
        const float py = state->attributes[0][2 * i + 1];
        // position (x, y, 0, 1) through the column-order matrix, then to window pixels.
        const float clipX = m[0] * px + m[4] * py + m[12];
        const float clipY = m[1] * px + m[5] * py + m[13];
        const float clipW = m[3] * px + m[7] * py + m[15];
        // A w of 0 puts the coordinate at the centre of the viewport instead of dividing by zero.
        const float ndcX = clipW != 0 ? clipX / clipW : 0;
        const float ndcY = clipW != 0 ? clipY / clipW : 0;
        // Maps -1 to 1 onto the viewport: with one of 200 × 100 at the origin, (-1, 1) lands at
        // (0, 100). y grows upwards, which matches the buffer's rows.
        vertices.push_back({float(state->viewport[0]) + (ndcX + 1) / 2 * float(state->viewport[2]),
                            float(state->viewport[1]) + (ndcY + 1) / 2 * float(state->viewport[3]),
                            state->attributes[1][2 * i], state->attributes[1][2 * i + 1]});
    }
    // Each vertex from the third on closes a triangle with the two before it, so fewer than three
    // draw nothing. Odd ones swap the first two to keep the winding: four vertices give 0, 1, 2
    // and then 2, 1, 3.
    for (std::size_t i = 2; i < vertices.size(); ++i) {
        if (i % 2 == 0) {
            rasterise(*state, *target, vertices[i - 2], vertices[i - 1], vertices[i]);
        } else {
            rasterise(*state, *target, vertices[i - 1], vertices[i - 2], vertices[i]);
        }
    }
}

// Writes width × height × 4 bytes without padding, starting with the lowest row. When there is no
// target, or the format or type is another, it returns with the caller's memory unchanged and no
// error set.
void readPixels(GLint x, GLint y, GLint width, GLint height, GLenum format, GLenum type, void* pixels) {
    auto* state = current();
    Renderbuffer* target = state ? state->drawTarget() : nullptr;
    if (!target || format != RGBA || type != UNSIGNED_BYTE) {
        return;
    }
    auto* out = static_cast<std::uint8_t*>(pixels);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int sx = x + column;
            const int sy = y + row;
            std::uint8_t* pixel = out + (std::size_t(row) * std::size_t(width) + std::size_t(column)) * 4;
            // Pixels outside the buffer come out as four zeros, so the output is filled in full
            // even when the rectangle overlaps the edge.
            if (sx < 0 || sy < 0 || sx >= target->width || sy >= target->height) {
                std::fill(pixel, pixel + 4, 0);
                continue;
            }
            std::memcpy(pixel,
                        &target->rgba[(std::size_t(sy) * std::size_t(target->width) + std::size_t(sx)) * 4],
                        4);
        }
    }
}

}  // namespace gl

}  // namespace parlivo
