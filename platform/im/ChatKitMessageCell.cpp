/*
 * Shows one message in a table cell, either as a centred tip or as an avatar beside a bubble.
 * setUp builds the parts that stay for the cell's life, refresh stores the model, takes in the
 * bubble and fills the parts the message type calls for, and layoutSubviews places them from the
 * stored model. Touches on the avatar and bubble go to the delegate, which is held weakly and may
 * be gone by then.
 */
#include "platform/im/ChatKitMessageCell.h"

#include "platform/im/ChatKit.h"
#include "platform/im/ChatKitUtil.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace parlivo {

void ChatKitMessageCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    headImageView_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, kAvatarSide, kAvatarSide});
    headImageView_->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The handler reads model_ when the tap comes, so this one recognizer serves whichever message
    // refresh stored last. Before the first refresh a tap does nothing.
    tap->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) {
        const auto listener = delegate_.lock();
        if (listener && model_) {
            listener->onTapAvatar(model_->message->from);
        }
    });
    headImageView_->addGestureRecognizer(tap);
    contentView()->addSubview(headImageView_);

    tipLabel_ = ui::Label::create();
    tipLabel_->setFont(ui::Font::systemFontOfSize(12));
    tipLabel_->setTextColor(ui::Color::grayColor());
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(tipLabel_);
}

void ChatKitMessageCell::refresh(const std::shared_ptr<ChatKitMessageModel>& model,
                                 const std::shared_ptr<ChatKitMessageContentView>& contentView) {
    // Stored first, because showsTip below and the gesture handlers read model_ and not the
    // argument.
    model_ = model;
    // A bubble the cell already holds is kept as it is. Running this block again for it would add
    // a second long-press recognizer, and the delegate would hear each press twice.
    if (bubbleView_ != contentView) {
        if (bubbleView_) {
            bubbleView_->removeFromSuperview();
        }
        bubbleView_ = contentView;
        bubbleView_->setDelegate(sharedAs<ChatKitMessageCell>());
        auto press = std::make_shared<ui::LongPressGestureRecognizer>();
        press->addTarget(weak_from_this(), [this](ui::GestureRecognizer& recognizer) {
            const auto listener = delegate_.lock();
            // A long press goes through several states; only its beginning is passed on, so one
            // press gives one call.
            if (listener && model_ && recognizer.state() == ui::GestureRecognizer::State::Began) {
                listener->onLongPressCell_inView(model_->message, bubbleView_);
            }
        });
        bubbleView_->addGestureRecognizer(press);
        this->contentView()->addSubview(bubbleView_);
    }
    const bool tip = showsTip();
    tipLabel_->setHidden(!tip);
    tipLabel_->setText(tip ? ChatKitUtil::messageTipContent(*model->message) : std::string());
    // Hiding the avatar does not free its place: layoutSubviews still counts its width, so bubbles
    // with and without an avatar line up.
    headImageView_->setHidden(tip || !model->shouldShowAvatar);
    bubbleView_->setHidden(tip);
    if (!tip) {
        const auto& from = model->message->from;
        const auto info = ChatKit::shared().infoByUser(from, model->message->session);
        headImageView_->setAvatarUrl_placeholder(info ? info->avatarUrlString : std::string(),
                                                 info ? info->avatarImageName : std::string());
        bubbleView_->refresh(model);
    }
    setNeedsLayout();
}

void ChatKitMessageCell::onCatchEvent(const ChatKitEvent& event) {
    if (const auto listener = delegate_.lock()) {
        listener->onTapCell(event);
    }
}

// Reads model_ unchecked, so it may be called only once a model is stored.
bool ChatKitMessageCell::showsTip() const {
    const int type = model_->message->messageType();
    return type == kImMessageTypeTip || type == kImMessageTypeNotification;
}

void ChatKitMessageCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // A layout pass can come before the first refresh, when there is no message to take a side
    // from.
    if (model_ == nullptr) {
        return;
    }
    const double width = contentView()->bounds().size.width;
    tipLabel_->setFrame({kMargin, 0, width - 2 * kMargin, kTipHeight});
    const bool outgoing = model_->message->isOutgoingMsg();
    const double avatarX = outgoing ? width - kMargin - kAvatarSide : kMargin;
    headImageView_->setFrame({avatarX, kMargin, kAvatarSide, kAvatarSide});
    if (bubbleView_ == nullptr) {
        return;
    }
    const auto& insets = model_->contentViewInsets;
    const ui::Size size{model_->contentSize.width + insets.left + insets.right,
                        model_->contentSize.height + insets.top + insets.bottom};
    // The bubble sits on the inner side of the avatar. If the width were 320, the margin 8, the
    // avatar 40 and the padded content 120, an outgoing message would have its avatar at 272 and
    // its bubble at 144, ending 8 before the avatar; an incoming one would have them at 8 and 56.
    const double bubbleX = outgoing ? avatarX - kMargin - size.width : avatarX + kAvatarSide + kMargin;
    bubbleView_->setFrame({bubbleX, kMargin, size.width, size.height});
}

}  // namespace parlivo
