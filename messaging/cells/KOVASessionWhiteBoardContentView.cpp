/*
 * Lays out a notice as an icon followed by text. The icon and the font are set once at setup,
 * refresh fills in the wording and its colour, and layoutSubviews places the icon first because
 * the text's position is taken from it.
 */
#include "messaging/cells/KOVASessionWhiteBoardContentView.h"

#include "platform/chatkit/ChatKitUtil.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace parlivo {

void KOVASessionWhiteBoardContentView::initSessionMessageContentView() {
    textLabel_ = RichLabel::create();
    textLabel_->setFont(ui::Font::systemFontOfSize(14));
    textLabel_->setBackgroundColor(ui::Color::clearColor());
    imageView_ = ui::ImageView::create();
    imageView_->setImage(ui::Image::imageNamed("icon_whiteboard_session_msg"));
    // Gives the icon the size of its image, which layoutSubviews reads back from the frame.
    imageView_->sizeToFit();
    addSubview(textLabel_);
    addSubview(imageView_);
}

void KOVASessionWhiteBoardContentView::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    ChatKitMessageContentView::refresh(model);
    textLabel_->setText(ChatKitUtil::messageTipContent(*model->message));
    // The colour follows the direction of the message and is set on each refresh, so a view reused
    // for the other direction changes with it.
    textLabel_->setTextColor(model->message->isOutgoingMsg() ? ui::Color::whiteColor()
                                                             : ui::Color::blackColor());
}

void KOVASessionWhiteBoardContentView::layoutSubviews() {
    ChatKitMessageContentView::layoutSubviews();
    const auto& current = model();
    if (!current) {
        return;
    }
    const auto icon = imageView_->frame().size;
    // Centred on the view's height, not the content's: in a view 40 high an icon 20 high gets y =
    // 40 / 2 - 20 / 2 = 10.
    imageView_->setFrame(
        {current->contentViewInsets.left, bounds().height() / 2 - icon.height / 2, icon.width, icon.height});
    // An icon at x 10 and 20 wide ends at 30, so the text starts at 35. contentSize.width goes to
    // the text alone.
    textLabel_->setFrame({imageView_->frame().maxX() + 5, current->contentViewInsets.top,
                          current->contentSize.width, current->contentSize.height});
}

}  // namespace parlivo
