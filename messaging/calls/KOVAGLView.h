#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/core/Data.h"
#include "platform/media/GLDrawableLayer.h"
#include "platform/media/GLES2.h"
#include "platform/ui/RgbPixels.h"
#include "platform/ui/View.h"

namespace parlivo {

class KOVAGLRender;
class KOVAGLVoutOverlay;

// A view that shows I420 video frames through OpenGL ES 2, drawn on the render thread. GL set-up
// runs on the main thread, while the application is active; all GL work runs under one
// recursive lock, which the render thread only tries: a frame that finds the view busy or paused
// (the application not active) is dropped and counted. Layout, content mode and scale are
// written on the main thread and taken up at the next frame.
class KOVAGLView : public ui::View {
  public:
    explicit KOVAGLView(const ui::Rect& frame);
    ~KOVAGLView() override;
    std::string kindName() const override { return "KOVAGLView"; }

    // From any thread: queues the frame for the render thread without waiting. A frame that is
    // not a drawable I420 picture of w × h is dropped and counted.
    void render_width_height(std::shared_ptr<const Data> bytes, std::int32_t width, std::int32_t height);
    // Redraws with the new geometry at once.
    void setContentMode(ui::ContentMode mode) override;
    void layoutSubviews() override;
    // The picture drawn, top row first, with its alpha.
    ui::RgbPixels snapshot();
    double scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(double scale) { scaleFactor_ = scale; }

    // What became of the frames: drawn; refused as no picture; dropped, busy or paused, since
    // the last drawn frame.
    int drawnFrameCount() const { return drawnFrameCount_; }
    int refusedFrameCount() const { return refusedFrameCount_; }
    int tryLockErrorCount() const { return tryLockErrorCount_; }
    // Times the picture's corners were worked out; the corners themselves.
    int verticesUpdateCount() const { return verticesUpdateCount_; }
    std::array<float, 8> vertices();
    bool isSetUp() const { return didSetupGL_; }
    const GLDrawableLayer& glLayer() const { return layer_; }

  protected:
    void setUp() override;

  private:
    bool setupGLOnce();
    bool setupGL();
    bool setupDisplay(const KOVAGLVoutOverlay* overlay);
    bool loadShaders();
    void displayInRenderThread(const std::shared_ptr<const KOVAGLVoutOverlay>& overlay);
    void displayInternal(const KOVAGLVoutOverlay* overlay);
    void updateVertices();
    void queueOverlay(std::shared_ptr<const KOVAGLVoutOverlay> overlay);
    // Takes the GL lock unless it is busy or paused.
    bool tryLockGL();
    void setPaused(bool paused);

    GLDrawableLayer layer_;
    std::shared_ptr<GLContext> context_;
    gl::GLuint framebuffer_ = 0;
    gl::GLuint renderbuffer_ = 0;
    gl::GLint backingWidth_ = 0;
    gl::GLint backingHeight_ = 0;
    gl::GLuint program_ = 0;
    gl::GLint uniformMatrix_ = -1;
    std::array<float, 8> vertices_{};
    std::array<float, 8> texCoords_{};
    std::int32_t frameWidth_ = 0;
    std::int32_t frameHeight_ = 0;
    std::int32_t frameSarNum_ = 0;
    std::int32_t frameSarDen_ = 0;
    std::int32_t rightPaddingPixels_ = 0;
    float rightPadding_ = 0;
    int bytesPerPixel_ = 1;
    std::atomic<double> scaleFactor_ = 1;
    float prevScaleFactor_ = 1;
    std::unique_ptr<KOVAGLRender> renderer_;
    std::atomic<bool> isContentModeSet_ = false;
    std::atomic<bool> isSubviewsLayouted_ = false;
    std::atomic<int> contentMode_ = 0;
    bool isVerticesChanged_ = false;
    std::atomic<bool> didSetupGL_ = false;
    bool didStopGL_ = false;
    std::atomic<int> tryLockErrorCount_ = 0;
    std::atomic<int> drawnFrameCount_ = 0;
    std::atomic<int> refusedFrameCount_ = 0;
    std::atomic<int> verticesUpdateCount_ = 0;
    double screenScale_ = 1;
    std::recursive_mutex glActiveLock_;
    bool glActivePaused_ = false;
};

}  // namespace parlivo
