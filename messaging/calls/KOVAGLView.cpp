/*
 * Draws I420 frames into a GL layer, on the video render thread. A frame is wrapped in an overlay,
 * queued with a weak reference to the view, and drawn by displayInRenderThread(). GL objects are
 * set up on the main thread once the application is active; the shader program is built with the
 * first overlay. glActiveLock_ keeps drawing, pausing, snapshots and teardown apart: drawing only
 * tries the lock and drops the frame if it fails, while the others wait. Layout and content mode
 * changes reach the render thread through flags that the next drawing pass consumes.
 */
#include "messaging/calls/KOVAGLView.h"

#include <algorithm>

#include "messaging/calls/KOVAGLRenderI420.h"
#include "messaging/calls/KOVAGLVoutOverlay.h"
#include "messaging/calls/KOVAVideoRenderThread.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/MainLoop.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/WeakCallback.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr const char* kVertexShader =
    "attribute vec4 position; attribute vec2 texcoord; uniform mat4 modelViewProjectionMatrix; varying vec2 "
    "v_texcoord; void main() { gl_Position = modelViewProjectionMatrix * position; v_texcoord = texcoord.xy; "
    "}";

// Fixed attribute slots: loadShaders() binds the names to them before linking, and
// displayInternal() feeds the vertex arrays by the same numbers.
constexpr gl::GLuint kAttributePosition = 0;
constexpr gl::GLuint kAttributeTexcoord = 1;

// The projection for left −1, right 1, bottom −1, top 1, near −1, far 1, in column order.
constexpr std::array<float, 16> kOrthoProjection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};

// A compiled shader, or 0 (nothing left behind) when it fails.
gl::GLuint compileShader(gl::GLenum type, const std::string& source) {
    const gl::GLuint shader = gl::createShader(type);
    if (shader == 0 || gl::getError() == gl::INVALID_ENUM) {
        return 0;
    }
    gl::shaderSource(shader, source);
    gl::compileShader(shader);
    if (!gl::getShader(shader, gl::COMPILE_STATUS)) {
        gl::deleteShader(shader);
        return 0;
    }
    return shader;
}

// Makes a context current for the life of the scope and puts the thread's previous one back.
class CurrentContext {
  public:
    explicit CurrentContext(std::shared_ptr<GLContext> context) : previous_(GLContext::currentContext()) {
        GLContext::setCurrentContext(std::move(context));
    }
    ~CurrentContext() { GLContext::setCurrentContext(std::move(previous_)); }
    // Not copyable, since a second copy would restore the previous context a second time.
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

  private:
    std::shared_ptr<GLContext> previous_;
};

}  // namespace

KOVAGLView::KOVAGLView(const ui::Rect& frame) : View(frame) {}

// Observers are registered here and not in the constructor because weak_from_this() needs a
// shared_ptr that already owns the view. The GL setup at the end may fail, for instance while the
// application is not active; each later frame tries it again.
void KOVAGLView::setUp() {
    View::setUp();
    contentMode_ = int(contentMode());
    layer_.setBoundsSize(bounds().width(), bounds().height());
    auto& center = NotificationCenter::defaultCenter();
    for (const char* name :
         {ui::kApplicationWillEnterForegroundNotification, ui::kApplicationDidBecomeActiveNotification}) {
        center.addObserver(weak_from_this(), name, nullptr,
                           [this](const Notification&) { setPaused(false); });
    }
    for (const char* name :
         {ui::kApplicationWillResignActiveNotification, ui::kApplicationDidEnterBackgroundNotification,
          ui::kApplicationWillTerminateNotification}) {
        center.addObserver(weak_from_this(), name, nullptr, [this](const Notification&) { setPaused(true); });
    }
    setupGLOnce();
}

// Waits for a frame being drawn, then makes the view's context current, as GL names can only be
// deleted in the context they belong to. The renderer goes first because its destructor deletes
// its textures there, and the context is released last.
KOVAGLView::~KOVAGLView() {
    std::lock_guard lock(glActiveLock_);
    didStopGL_ = true;
    if (context_) {
        CurrentContext current(context_);
        renderer_.reset();
        if (framebuffer_) {
            gl::deleteFramebuffer(framebuffer_);
        }
        if (renderbuffer_) {
            gl::deleteRenderbuffer(renderbuffer_);
        }
        if (program_) {
            gl::deleteProgram(program_);
        }
    }
    context_.reset();
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KOVAGLView::setPaused(bool paused) {
    // Waits for a frame being drawn, so none is drawn once the application has gone away.
    std::lock_guard lock(glActiveLock_);
    glActivePaused_ = paused;
}

// Does not wait. On true the caller holds glActiveLock_ and must unlock it; on false, because the
// lock is taken or the view is paused, nothing is held.
bool KOVAGLView::tryLockGL() {
    if (!glActiveLock_.try_lock()) {
        return false;
    }
    if (glActivePaused_) {
        glActiveLock_.unlock();
        return false;
    }
    return true;
}

// Sets GL up on the main thread, with the render thread waiting for the result. The caller must
// not hold glActiveLock_: setPaused() waits for that lock on the main thread, so each thread could
// end up waiting for the other.
bool KOVAGLView::setupGLOnce() {
    if (didSetupGL_) {
        return true;
    }
    const auto guardedSetup = [this] {
        if (ui::Application::sharedApplication().applicationState() != ui::Application::State::Active) {
            return false;
        }
        if (!tryLockGL()) {
            return false;
        }
        // Checked again under the lock, since another call may have finished the setup after the
        // first check.
        const bool done = didSetupGL_ || setupGL();
        glActiveLock_.unlock();
        return done;
    };
    if (MainLoop::main().isMainThread()) {
        return guardedSetup();
    }
    return DispatchQueue::main()->sync(guardedSetup);
}

bool KOVAGLView::setupGL() {
    layer_.setOpaque(true);
    layer_.setDrawableProperties(false, "RGBA8");
    screenScale_ = ui::Screen::mainScreen().scale();
    // A screen scale below 0.1, such as 0 when none is known, counts as 1 for the layer.
    const double scale = screenScale_ < 0.1 ? 1 : screenScale_;
    scaleFactor_ = scale;
    prevScaleFactor_ = float(scale);
    layer_.setContentsScale(scale);
    layer_.setBoundsSize(bounds().width(), bounds().height());

    context_ = GLContext::create();
    if (!context_) {
        return false;
    }
    CurrentContext current(context_);
    framebuffer_ = gl::genFramebuffer();
    gl::bindFramebuffer(gl::FRAMEBUFFER, framebuffer_);
    renderbuffer_ = gl::genRenderbuffer();
    gl::bindRenderbuffer(gl::RENDERBUFFER, renderbuffer_);
    // The storage takes its size from the layer, so the layer's scale and bounds have to be set
    // before this. The size actually obtained is read back in pixels and used for the viewport and
    // the vertices.
    context_->renderbufferStorage_fromDrawable(gl::RENDERBUFFER, &layer_);
    backingWidth_ = gl::getRenderbufferParameter(gl::RENDERBUFFER, gl::RENDERBUFFER_WIDTH);
    backingHeight_ = gl::getRenderbufferParameter(gl::RENDERBUFFER, gl::RENDERBUFFER_HEIGHT);
    gl::framebufferRenderbuffer(gl::FRAMEBUFFER, gl::COLOR_ATTACHMENT0, gl::RENDERBUFFER, renderbuffer_);
    if (gl::checkFramebufferStatus(gl::FRAMEBUFFER) != gl::FRAMEBUFFER_COMPLETE ||
        gl::getError() != gl::NO_ERROR) {
        return false;
    }
    // Corners in triangle-strip order: bottom left, bottom right, top left, top right. The
    // texture's v runs the other way, 1 at the bottom, because the first uploaded row is the top
    // of the picture.
    vertices_ = {-1, -1, 1, -1, -1, 1, 1, 1};
    texCoords_ = {0, 1, 1, 1, 0, 0, 1, 0};
    rightPadding_ = 0;
    didSetupGL_ = true;
    return true;
}

// Needs renderer_, which supplies the fragment shader. On failure program_ is back at 0, which
// setupDisplay() takes as "cannot draw".
bool KOVAGLView::loadShaders() {
    program_ = gl::createProgram();
    const gl::GLuint vertexShader = compileShader(gl::VERTEX_SHADER, kVertexShader);
    const gl::GLuint fragmentShader =
        vertexShader ? compileShader(gl::FRAGMENT_SHADER, renderer_->fragmentShader()) : 0;
    bool loaded = false;
    if (program_ && vertexShader && fragmentShader) {
        gl::attachShader(program_, vertexShader);
        gl::attachShader(program_, fragmentShader);
        // Attribute locations take effect only at link time, so they are bound before
        // linkProgram().
        gl::bindAttribLocation(program_, kAttributePosition, "position");
        gl::bindAttribLocation(program_, kAttributeTexcoord, "texcoord");
        gl::linkProgram(program_);
        if (gl::getProgram(program_, gl::LINK_STATUS)) {
            gl::validateProgram(program_);
            uniformMatrix_ = gl::getUniformLocation(program_, "modelViewProjectionMatrix");
            renderer_->resolveUniforms(program_);
            loaded = gl::getProgram(program_, gl::VALIDATE_STATUS) != 0;
        }
    }
    // Once attached, a shader lives on until its program is deleted, so the names can be given up
    // here whether or not the link worked.
    for (const gl::GLuint shader : {vertexShader, fragmentShader}) {
        if (shader) {
            gl::deleteShader(shader);
        }
    }
    if (!loaded && program_) {
        gl::deleteProgram(program_);
        program_ = 0;
    }
    return loaded;
}

// Data that cannot be made into an overlay is counted as refused and never reaches the render
// thread.
void KOVAGLView::render_width_height(std::shared_ptr<const Data> bytes, std::int32_t width,
                                     std::int32_t height) {
    auto overlay = KOVAGLVoutOverlay::initWithData_w_h(std::move(bytes), width, height);
    if (!overlay) {
        ++refusedFrameCount_;
        return;
    }
    queueOverlay(std::move(overlay));
}

void KOVAGLView::queueOverlay(std::shared_ptr<const KOVAGLVoutOverlay> overlay) {
    // The queued work holds the view weakly, so waiting frames do not keep a discarded view alive.
    std::weak_ptr<KOVAGLView> weakView = sharedAs<KOVAGLView>();
    KOVAVideoRenderThread::thread().perform([weakView = std::move(weakView), overlay = std::move(overlay)] {
        auto view = weakView.lock();
        if (!view) {
            return;  // a frame for a view that has gone
        }
        view->displayInRenderThread(overlay);
        // A view is let go of on the main thread, where its observers and GL state are taken down.
        asyncOnMainKeeping(std::move(view), [] {});
    });
}

void KOVAGLView::setContentMode(ui::ContentMode mode) {
    View::setContentMode(mode);
    // The mode is stored before the flag is raised. The other way round, the render thread could
    // consume the flag, compute with the old mode and miss the change.
    contentMode_ = int(mode);
    isContentModeSet_ = true;
    // An overlay without picture data starts a drawing pass, so the new mode does not have to wait
    // for the next video frame.
    queueOverlay(KOVAGLVoutOverlay::initWithData_w_h(nullptr, 0, 0));
}

void KOVAGLView::layoutSubviews() {
    View::layoutSubviews();
    layer_.setBoundsSize(bounds().width(), bounds().height());
    // Only leaves a note: the renderbuffer belongs to the GL context, so displayInternal() resizes
    // it on the render thread.
    isSubviewsLayouted_ = true;
}

void KOVAGLView::displayInRenderThread(const std::shared_ptr<const KOVAGLVoutOverlay>& overlay) {
    // Setup comes before the lock, as it may wait for the main thread. When either fails the frame
    // is dropped, and the counter shows how many were dropped in a row, since a successful lock
    // resets it.
    if (!setupGLOnce() || !tryLockGL()) {
        ++tryLockErrorCount_;
        return;
    }
    tryLockErrorCount_ = 0;
    if (!didStopGL_ && context_) {
        CurrentContext current(context_);
        displayInternal(overlay.get());
    }
    glActiveLock_.unlock();
}

// Prepares the program and records the frame's geometry; false means nothing can be drawn. The
// renderer is created with the first overlay. If its shaders fail to load, the renderer stays and
// program_ remains 0, so later calls stop at the check below without compiling again.
bool KOVAGLView::setupDisplay(const KOVAGLVoutOverlay* overlay) {
    if (!renderer_) {
        if (!overlay) {
            return false;
        }
        renderer_ = std::make_unique<KOVAGLRenderI420>();
        bytesPerPixel_ = 1;
        if (!loadShaders()) {
            return false;
        }
    }
    if (!program_) {
        return false;
    }
    if (overlay) {
        // A new size or sample aspect ratio changes how the picture fits the view, so the corners
        // are marked for recomputing.
        if (overlay->w() != frameWidth_ || overlay->h() != frameHeight_ ||
            overlay->sarNum() != frameSarNum_ || overlay->sarDen() != frameSarDen_) {
            frameWidth_ = overlay->w();
            frameHeight_ = overlay->h();
            frameSarNum_ = overlay->sarNum();
            frameSarDen_ = overlay->sarDen();
            isVerticesChanged_ = true;
        }
        // Works out which part of each texture row is padding. For a frame 150 wide with a pitch
        // of 160, 10 pixels are padding and rightPadding_ is 10 / 160 = 0.0625.
        if (!overlay->isPrivate() && frameWidth_ > 0) {
            const std::int32_t rowPixels = overlay->pitch(0) / bytesPerPixel_;
            if (rowPixels - frameWidth_ != rightPaddingPixels_) {
                rightPaddingPixels_ = rowPixels - frameWidth_;
                rightPadding_ = float(rightPaddingPixels_) / float(rowPixels);
            }
        }
    }
    return true;
}

void KOVAGLView::displayInternal(const KOVAGLVoutOverlay* overlay) {
    if (float(scaleFactor_) != prevScaleFactor_) {
        layer_.setContentsScale(scaleFactor_);
        prevScaleFactor_ = float(scaleFactor_);
    }
    if (!setupDisplay(overlay)) {
        return;
    }
    // The flag is read and cleared in one step, so a layout that arrives during this pass is left
    // for the next. The storage is then allocated again from the layer, and the corners are
    // recomputed only if its pixel size really changed.
    if (isSubviewsLayouted_.exchange(false)) {
        gl::bindRenderbuffer(gl::RENDERBUFFER, renderbuffer_);
        context_->renderbufferStorage_fromDrawable(gl::RENDERBUFFER, &layer_);
        const gl::GLint width = gl::getRenderbufferParameter(gl::RENDERBUFFER, gl::RENDERBUFFER_WIDTH);
        const gl::GLint height = gl::getRenderbufferParameter(gl::RENDERBUFFER, gl::RENDERBUFFER_HEIGHT);
        if (width != backingWidth_ || height != backingHeight_) {
            backingWidth_ = width;
            backingHeight_ = height;
            isVerticesChanged_ = true;
        }
    }
    // Taken into a variable first so that the flag is cleared even when isVerticesChanged_ alone
    // would settle the condition.
    const bool contentModeSet = isContentModeSet_.exchange(false);
    if (contentModeSet || isVerticesChanged_) {
        isVerticesChanged_ = false;
        updateVertices();
    }

    gl::bindFramebuffer(gl::FRAMEBUFFER, framebuffer_);
    gl::viewport(0, 0, backingWidth_, backingHeight_);
    gl::clearColor(0, 0, 0, 0);
    gl::clear(gl::COLOR_BUFFER_BIT);
    gl::useProgram(program_);
    // Without an overlay the textures keep the last frame, which is then drawn again with the
    // current corners.
    if (overlay) {
        renderer_->render(*overlay);
    }
    if (!renderer_->prepareDisplay()) {
        return;
    }
    // The right edge stops short of the padding: with rightPadding_ at 0.0625, u runs from 0 to
    // 0.9375.
    texCoords_ = {0, 1, 1 - rightPadding_, 1, 0, 0, 1 - rightPadding_, 0};
    gl::uniformMatrix4fv(uniformMatrix_, false, kOrthoProjection.data());
    gl::vertexAttribPointer(kAttributePosition, 2, gl::FLOAT, false, 0, vertices_.data());
    gl::enableVertexAttribArray(kAttributePosition);
    gl::vertexAttribPointer(kAttributeTexcoord, 2, gl::FLOAT, false, 0, texCoords_.data());
    gl::enableVertexAttribArray(kAttributeTexcoord);
    gl::drawArrays(gl::TRIANGLE_STRIP, 0, 4);
    gl::bindRenderbuffer(gl::RENDERBUFFER, renderbuffer_);
    context_->presentRenderbuffer(gl::RENDERBUFFER);
    ++drawnFrameCount_;
}

// Computes the half width and half height of the picture in GL coordinates, where 1 reaches the
// edge of the view. For a 640x480 frame with square pixels on a 320x480 backing, dW is 0.5 and dH
// is 1. Aspect fill takes the larger, giving nW 2 and nH 1, so the sides are cut off. Fitting
// takes the smaller, giving nW 1 and nH 0.5, so bands remain above and below.
void KOVAGLView::updateVertices() {
    // Without a picture or a backing the corners stay where they were.
    if (frameWidth_ <= 0 || frameHeight_ <= 0 || backingWidth_ <= 0 || backingHeight_ <= 0) {
        return;
    }
    ++verticesUpdateCount_;
    const double dW = double(backingWidth_) / frameWidth_;
    const double dH = double(backingHeight_) / frameHeight_;
    // Pixels that are not square stretch the width: 720 at a ratio of 4:3 is shown as 960. A ratio
    // with a part below 1 is ignored.
    const double shownWidth = frameSarNum_ >= 1 && frameSarDen_ >= 1
                                  ? double(frameWidth_) * frameSarNum_ / frameSarDen_
                                  : double(frameWidth_);
    double nW = 1;
    double nH = 1;
    switch (ui::ContentMode(contentMode_.load())) {
        case ui::ContentMode::ScaleToFill:
            break;
        case ui::ContentMode::Center:
            nW = 1 / dW / screenScale_;
            nH = 1 / dH / screenScale_;
            break;
        case ui::ContentMode::ScaleAspectFill:
        // Modes without a case of their own are fitted whole into the view, like aspect fit.
        default: {
            const bool fill = ui::ContentMode(contentMode_.load()) == ui::ContentMode::ScaleAspectFill;
            const double d = fill ? std::max(dW, dH) : std::min(dW, dH);
            nW = shownWidth * d / backingWidth_;
            nH = frameHeight_ * d / backingHeight_;
            break;
        }
    }
    vertices_ = {float(-nW), float(-nH), float(nW), float(-nH), float(-nW), float(nH), float(nW), float(nH)};
}

// Returns a copy made under the lock, because the render thread rewrites the corners while
// drawing.
std::array<float, 8> KOVAGLView::vertices() {
    std::lock_guard lock(glActiveLock_);
    return vertices_;
}

// Reads the framebuffer back as separate colour and alpha planes. Before GL setup has produced a
// context and a backing size, the result is empty.
ui::RgbPixels KOVAGLView::snapshot() {
    std::lock_guard lock(glActiveLock_);
    ui::RgbPixels pixels;
    if (!context_ || backingWidth_ <= 0 || backingHeight_ <= 0) {
        return pixels;
    }
    std::vector<std::uint8_t> rgba(std::size_t(backingWidth_) * std::size_t(backingHeight_) * 4);
    {
        // The inner scope puts the thread's previous context back as soon as the pixels are read;
        // the conversion below needs no GL.
        CurrentContext current(context_);
        gl::pixelStorei(gl::PACK_ALIGNMENT, 4);
        gl::bindFramebuffer(gl::FRAMEBUFFER, framebuffer_);
        gl::readPixels(0, 0, backingWidth_, backingHeight_, gl::RGBA, gl::UNSIGNED_BYTE, rgba.data());
    }
    pixels.width = backingWidth_;
    pixels.height = backingHeight_;
    pixels.rgb.resize(std::size_t(backingWidth_) * std::size_t(backingHeight_) * 3);
    pixels.alpha.resize(std::size_t(backingWidth_) * std::size_t(backingHeight_));
    // With a backing 4 rows high, picture row 0 is taken from GL row 3 and picture row 3 from GL
    // row 0.
    for (int row = 0; row < backingHeight_; ++row) {
        // GL rows run from the bottom; a picture's from the top.
        const std::size_t from = std::size_t(backingHeight_ - 1 - row) * std::size_t(backingWidth_);
        const std::size_t to = std::size_t(row) * std::size_t(backingWidth_);
        for (std::size_t x = 0; x < std::size_t(backingWidth_); ++x) {
            const std::uint8_t* pixel = &rgba[(from + x) * 4];
            std::copy(pixel, pixel + 3, &pixels.rgb[(to + x) * 3]);
            pixels.alpha[to + x] = pixel[3];
        }
    }
    return pixels;
}

}  // namespace parlivo
