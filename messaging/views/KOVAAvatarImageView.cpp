/*
 * Paints the avatar itself in drawRect instead of holding an image subview. The setters record an
 * image or a control state and ask for a redraw; drawRect then lets showImage choose the picture,
 * clips to path() and scales the picture to cover the view.
 */
#include "messaging/views/KOVAAvatarImageView.h"

#include <algorithm>

namespace parlivo {

KOVAAvatarImageView::KOVAAvatarImageView(const ui::Rect& frame)
    : Control(frame), defaultImage_(ui::Image::imageNamed("avatar_user")) {
    setBackgroundColor(ui::Color::clearColor());
    layer().setGeometryFlipped(true);
}

void KOVAAvatarImageView::setImage(ui::ImagePtr image) {
    if (!image) {
        // The default is resolved at this moment, so a later setDefaultImage doesn't change an
        // avatar already showing the old one.
        image = defaultImage_;
    }
    if (image != image_) {
        image_ = std::move(image);
        setNeedsDisplay();
    }
}

void KOVAAvatarImageView::setHilghtedImage(ui::ImagePtr image) {
    if (image != hilghtedImage_) {
        hilghtedImage_ = std::move(image);
        setNeedsDisplay();
    }
}

void KOVAAvatarImageView::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    // showImage depends on the control state, so a state change needs a redraw even though no
    // image changed.
    setNeedsDisplay();
}

void KOVAAvatarImageView::setSelected(bool selected) {
    Control::setSelected(selected);
    setNeedsDisplay();
}

ui::Path KOVAAvatarImageView::path() const {
    // A true circle only for square bounds: 40 × 40 gives a radius of 20.
    return ui::Path::roundedRect(bounds(), bounds().size.width / 2);
}

ui::ImagePtr KOVAAvatarImageView::showImage() const {
    const unsigned current = state();
    // Compared for equality, not as bits: highlighted and selected together match neither and show
    // the normal image.
    const bool alternative = current == ui::ControlStateHighlighted || current == ui::ControlStateSelected;
    return alternative && hilghtedImage_ ? hilghtedImage_ : image_;
}

void KOVAAvatarImageView::drawRect(ui::GraphicsContext& context, const ui::Rect&) {
    const ui::Size size = bounds().size;
    // Both sides are divisors in the scale below.
    if (size.width == 0 || size.height == 0) {
        return;
    }
    context.saveState();
    if (clipPath_) {
        context.clipToPath(path());
    }
    const ui::ImagePtr shown = showImage();
    const ui::Size imageSize = shown ? shown->size() : ui::Size{};
    if (imageSize.width > 0 && imageSize.height > 0) {
        // Scaled to cover the view: the overflow on one axis lies outside the circle.
        const double scale = std::min(imageSize.width / size.width, imageSize.height / size.height);
        // A 200 × 100 image in a 40 × 40 view has scale min(5, 2.5) = 2.5 and is drawn 80 × 40,
        // from x = -20 to 60.
        const ui::Size drawn{imageSize.width / scale, imageSize.height / scale};
        const ui::Point centre = bounds().center();
        context.drawImage(
            shown, {centre.x - drawn.width / 2, centre.y - drawn.height / 2, drawn.width, drawn.height});
    }
    context.restoreState();
}

}  // namespace parlivo
