/*
 * Shows a picture's cover with a hint and turns a long press into an open event and the following
 * touch up into a close event. The view presents nothing itself: it sends the events with itself
 * as data and asks UIViewKOVAPresent whether something is open from it. Whether the attachment has
 * been fired decides, on refresh, if the hint and the gesture are available.
 */
#include "messaging/cells/KOVASessionSnapchatContentView.h"

#include "messaging/cells/KOVASessionContentViews.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/views/UIViewKOVAPresent.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace parlivo {

void KOVASessionSnapchatContentView::initSessionMessageContentView() {
    longpressGesture_ = std::make_shared<ui::LongPressGestureRecognizer>();
    // weak_from_this is empty until a shared_ptr owns the view, so this setup cannot move into a
    // constructor.
    longpressGesture_->addTarget(weak_from_this(),
                                 [this](ui::GestureRecognizer& recognizer) { onLongPressDown(recognizer); });
    // The finger that held the picture open is lifted on this view: its touch up closes it.
    longpressGesture_->setCancelsTouchesInView(false);
    addGestureRecognizer(longpressGesture_);
    imageView_ = ui::ImageView::create();
    addSubview(imageView_);
    bubbleImageView()->setHidden(true);
    label_ = ui::Label::create();
    label_->setFont(ui::Font::systemFontOfSize(13));
    label_->setTextColor(ui::Color::grayColor());
    label_->setText("按住查看");
    // The text does not change later, so the label is measured once here; layoutSubviews reads
    // this size back and just moves the label.
    label_->sizeToFit();
    addSubview(label_);
}

void KOVASessionSnapchatContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    ChatKitMessageContentView::refresh(model);
    const auto snap = customAttachmentOf<KOVASnapchatAttachment>(*model->message);
    if (!snap) {
        return;
    }
    imageView_->setImage(snap->showCoverImage());
    label_->setHidden(snap->isFired());
    // This also turns the gesture on again after onLongPressDown has switched it off, provided the
    // picture is still unfired.
    longpressGesture_->setEnabled(!snap->isFired());
}

void KOVASessionSnapchatContentView::layoutSubviews() {
    ChatKitMessageContentView::layoutSubviews();
    const auto& current = model();
    if (!current) {
        return;
    }
    // The picture keeps its natural size instead of the model's contentSize; without an image the
    // frame is empty.
    const auto cover = imageView_->image() ? imageView_->image()->size() : ui::Size{};
    imageView_->setFrame(
        {current->contentViewInsets.left, current->contentViewInsets.top, cover.width, cover.height});
    const auto image = imageView_->frame();
    const auto text = label_->frame().size;
    // The hint stands beside the picture on the side away from the avatar.
    const double x = current->message->isOutgoingMsg() ? image.minX() - 0.5 - text.width : image.maxX() + 0.5;
    // With an image from x 10 to 110 and a text 52 wide, x is 10 - 0.5 - 52 = -42.5 for an
    // outgoing message and 110.5 for a received one. With the image's bottom at 120 and a text 16
    // high, y is 120 - 20.5 - 16 = 83.5.
    label_->setFrame({x, image.maxY() - 20.5 - text.height, text.width, text.height});
}

void KOVASessionSnapchatContentView::onLongPressDown(ui::GestureRecognizer& recognizer) {
    const auto& current = model();
    // A long press reports further states as the finger moves and lifts; reacting to Began alone
    // gives one open event per press.
    if (recognizer.state() != ui::GestureRecognizer::State::Began || !current) {
        return;
    }
    const auto& message = *current->message;
    // An outgoing picture opens only once the service holds it.
    if (message.isReceivedMsg || message.deliveryState == kImMessageDeliveryStateDelivered) {
        // The gesture stays off from here until a refresh enables it, so a second press cannot
        // send another open event meanwhile.
        recognizer.setEnabled(false);
        goOpen();
    }
}

void KOVASessionSnapchatContentView::onTouchUpInside() {
    closeIfOpen();
}

void KOVASessionSnapchatContentView::onTouchUpOutside() {
    closeIfOpen();
}

void KOVASessionSnapchatContentView::closeIfOpen() {
    // A short tap ends in a touch up as well, with nothing presented; the check keeps it from
    // sending a close event.
    if (UIViewKOVAPresent::presentedView(sharedAs<ui::View>())) {
        goClose();
    }
}

void KOVASessionSnapchatContentView::goOpen() {
    sendEvent(ChatKitEvent{ZYNDemoEventNameOpenSnapPicture, model(), sharedAs<ui::View>()});
}

void KOVASessionSnapchatContentView::goClose() {
    sendEvent(ChatKitEvent{ZYNDemoEventNameCloseSnapPicture, model(), sharedAs<ui::View>()});
}

}  // namespace parlivo
