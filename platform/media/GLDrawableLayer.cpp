/*
 * Holds a view's size, scale and drawable settings behind one mutex, so that another thread can
 * read them while they change.
 */
#include "platform/media/GLDrawableLayer.h"

#include <cmath>

namespace parlivo {

void GLDrawableLayer::setBoundsSize(double width, double height) {
    std::lock_guard lock(mutex_);
    width_ = width;
    height_ = height;
}

void GLDrawableLayer::pixelSize(int& width, int& height) const {
    std::lock_guard lock(mutex_);
    // All three values are read under one lock, so no size is half updated. Halves round away from
    // zero: 100.25 points at scale 2 are 200.5, giving 201 pixels.
    width = static_cast<int>(std::lround(width_ * contentsScale_));
    height = static_cast<int>(std::lround(height_ * contentsScale_));
}

double GLDrawableLayer::contentsScale() const {
    std::lock_guard lock(mutex_);
    return contentsScale_;
}

void GLDrawableLayer::setContentsScale(double scale) {
    std::lock_guard lock(mutex_);
    contentsScale_ = scale;
}

void GLDrawableLayer::setDrawableProperties(bool retainedBacking, std::string colorFormat) {
    std::lock_guard lock(mutex_);
    retainedBacking_ = retainedBacking;
    colorFormat_ = std::move(colorFormat);
}

bool GLDrawableLayer::retainedBacking() const {
    std::lock_guard lock(mutex_);
    return retainedBacking_;
}

std::string GLDrawableLayer::colorFormat() const {
    std::lock_guard lock(mutex_);
    return colorFormat_;
}

}  // namespace parlivo
