#pragma once

#include <atomic>
#include <mutex>
#include <string>

namespace parlivo {

// The drawable layer behind a GL view: its size in points, its contents scale and what the
// view asked of it. A renderbuffer takes its storage from it (bounds × contents scale pixels);
// presenting a renderbuffer counts a shown frame. Written on the main thread, read by the render
// thread, so its values are guarded.
class GLDrawableLayer {
  public:
    void setBoundsSize(double width, double height);
    // The pixel size of storage made now: bounds × contents scale, rounded.
    void pixelSize(int& width, int& height) const;
    double contentsScale() const;
    void setContentsScale(double scale);

    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    // Drawable properties: retained backing and the colour format ("RGBA8").
    void setDrawableProperties(bool retainedBacking, std::string colorFormat);
    bool retainedBacking() const;
    std::string colorFormat() const;

    void didPresent() { ++presentedCount_; }
    int presentedCount() const { return presentedCount_; }

  private:
    mutable std::mutex mutex_;
    double width_ = 0;
    double height_ = 0;
    double contentsScale_ = 1;
    bool retainedBacking_ = true;
    std::string colorFormat_;
    std::atomic<bool> opaque_ = false;
    std::atomic<int> presentedCount_ = 0;
};

}  // namespace parlivo
