/*
 * Draws a custom message as a single picture. On refresh the subclass picks the picture through
 * coverOf; on layout the picture is stretched to the content rectangle that the model gives, and
 * its corners are rounded.
 */
#include "messaging/cells/KOVASessionCoverContentView.h"

namespace parlivo {

namespace {

constexpr double kCoverContentCornerRadius = 13;

}  // namespace

void KOVASessionCoverContentView::initSessionMessageContentView() {
    setOpaque(true);
    imageView_ = ui::ImageView::create();
    addSubview(imageView_);
}

void KOVASessionCoverContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    ChatKitMessageContentView::refresh(model);
    if (const auto cover = coverOf(*model->message)) {
        imageView_->setImage(cover);
        imageView_->sizeToFit();
    }
}

void KOVASessionCoverContentView::layoutSubviews() {
    ChatKitMessageContentView::layoutSubviews();
    if (const auto& current = model()) {
        imageView_->setFrame({current->contentViewInsets.left, current->contentViewInsets.top,
                              current->contentSize.width, current->contentSize.height});
    }
    imageView_->layer().setCornerRadius(kCoverContentCornerRadius);
    // The radius alone does not clip an image's own pixels; masking to the bounds does.
    imageView_->layer().setMasksToBounds(true);
}

}  // namespace parlivo
