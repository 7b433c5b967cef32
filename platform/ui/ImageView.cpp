/*
 * Holds a plain image, a highlighted image and a list of animation images, and picks one of them
 * in displayedImage, which placement, drawing and description go through. The setters here store
 * state and ask for a redraw, so the choice is made afresh at each draw. sizeThatFits differs: it
 * measures the plain image whatever is on show.
 */
#include "platform/ui/ImageView.h"

namespace parlivo::ui {

ImageView::ImageView(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

// The size is read in the delegated call, before the body moves the pointer away.
ImageView::ImageView(ImagePtr image) : ImageView(Rect{{0, 0}, image ? image->size() : Size{}}) {
    image_ = std::move(image);
}

void ImageView::setImage(ImagePtr image) {
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(ImagePtr image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

ImagePtr ImageView::displayedImage() const {
    // A running animation outranks the highlight, which outranks the plain image.
    if (animating_ && !animationImages_.empty()) {
        return animationImages_.front();
    }
    if (highlighted_ && highlightedImage_) {
        return highlightedImage_;
    }
    return image_;
}

void ImageView::setAnimationImages(std::vector<ImagePtr> images) {
    animationImages_ = std::move(images);
    // An empty list ends a running animation; a filled one leaves the flag alone, so it starts
    // nothing by itself.
    if (animationImages_.empty()) {
        animating_ = false;
    }
    setNeedsDisplay();
}

void ImageView::startAnimating() {
    animating_ = !animationImages_.empty();
    setNeedsDisplay();
}

void ImageView::stopAnimating() {
    animating_ = false;
    setNeedsDisplay();
}

Rect ImageView::imageRect() const {
    const ImagePtr shown = displayedImage();
    if (!shown || shown->isEmpty()) {
        return {bounds().center(), {0, 0}};
    }
    return rectForContentMode(contentMode(), shown->size(), bounds());
}

Size ImageView::sizeThatFits(Size size) const {
    (void)size;
    return image_ ? image_->size() : Size{};
}

void ImageView::drawRect(GraphicsContext& context, const Rect& rect) {
    (void)rect;
    const ImagePtr shown = displayedImage();
    if (shown && !shown->isEmpty()) {
        context.drawImage(shown, imageRect());
    }
}

void ImageView::describe(ViewDescription& description) const {
    View::describe(description);
    if (const auto shown = displayedImage(); shown && !shown->name().empty()) {
        description.states.push_back("image=" + shown->name());
    }
}

}  // namespace parlivo::ui
