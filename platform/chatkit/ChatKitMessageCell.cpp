/*
 * Shows one chat message as a table row and passes the user's taps and presses on to the chat
 * screen. setUp builds the fixed views once; refresh then binds a model, swaps the content view if
 * its class changed and decides what is visible, and layoutSubviews places it all from the same
 * model. The handlers read the current model when they fire, so a cell reused for another row
 * reports the row it shows now. heightForModel has to agree with the layout, because the table
 * asks for heights without a cell.
 */
#include "platform/chatkit/ChatKitMessageCell.h"

#include <algorithm>

#include "platform/chatkit/ChatKit.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace parlivo {

void ChatKitMessageCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The size given here is provisional; layoutSubviews puts the avatar on the row's side.
    headImageView_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, kAvatarSide, kAvatarSide});
    headImageView_->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) {
        const auto listener = delegate_.lock();
        // A tap can come before the first refresh, when there is no model to report.
        if (listener && model_) {
            listener->onTapAvatar(model_->message->from);
        }
    });
    headImageView_->addGestureRecognizer(tap);
    contentView()->addSubview(headImageView_);
    readLabel_ = ui::Label::create();
    readLabel_->setText("已读");
    readLabel_->setFont(ui::Font::systemFontOfSize(kReadLabelFontSize));
    readLabel_->setTextColor(ui::Color::grayColor());
    // Hidden until refresh has a model that calls for it, as are the name and the resend mark.
    readLabel_->setHidden(true);
    contentView()->addSubview(readLabel_);
    nameLabel_ = ui::Label::create();
    nameLabel_->setFont(ui::Font::systemFontOfSize(kNameFontSize));
    nameLabel_->setTextColor(ui::Color::grayColor());
    nameLabel_->setHidden(true);
    contentView()->addSubview(nameLabel_);
    resendButton_ = ui::Button::create({0, 0, kResendSide, kResendSide});
    resendButton_->setTitle_forState("!", ui::ControlStateNormal);
    resendButton_->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    resendButton_->setBackgroundColor(ui::Color::redColor());
    resendButton_->layer().setCornerRadius(kResendSide / 2);
    resendButton_->setAccessibilityIdentifier("resend");
    resendButton_->setHidden(true);
    resendButton_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) {
        const auto listener = delegate_.lock();
        if (listener && model_) {
            listener->onTapResend(model_->message);
        }
    });
    contentView()->addSubview(resendButton_);
}

void ChatKitMessageCell::refresh(const std::shared_ptr<ChatKitMessageModel>& model) {
    model_ = model;
    // The null check matters for the first refresh: the stored name starts empty and would match a
    // model whose class name is empty too, leaving the row without a content view.
    if (!bubbleView_ || contentClassName_ != model->contentClassName) {
        useContentView(model->contentClassName);
    }
    headImageView_->setHidden(!model->shouldShowAvatar);
    const auto info = ChatKit::shared().infoByUser(model->message->from, model->message->session);
    if (model->shouldShowAvatar) {
        headImageView_->setAvatarUrl_placeholder(info ? info->avatarUrlString : std::string(),
                                                 info ? info->avatarImageName : std::string());
    }
    nameLabel_->setHidden(!model->shouldShowNickName);
    // The text is set even while the label is hidden. Without a display name the sender's id
    // stands in.
    nameLabel_->setText(info && !info->showName.empty() ? info->showName : model->message->from);
    // A row's views move with its model to whichever cell shows it now: only those still here go.
    for (const auto& view : customViews_) {
        if (view->superview() == contentView()) {
            view->removeFromSuperview();
        }
    }
    customViews_ = model->customViews;
    for (const auto& view : customViews_) {
        contentView()->addSubview(view);
    }
    // The content view or the layout's views may have been added after the name, and would
    // otherwise cover it.
    contentView()->bringSubviewToFront(nameLabel_.get());
    // Comes after the possible swap above, so a newly made content view gets the model as well.
    bubbleView_->refresh(model);
    readLabel_->setHidden(!(model->shouldShowReadLabel && model->message->isOutgoingMsg()));
    // Shown for an outgoing message in the failed state; a refresh after the state changes hides
    // it again.
    resendButton_->setHidden(
        !(model->message->isOutgoingMsg() && model->message->deliveryState == kImMessageDeliveryStateFailed));
    setNeedsLayout();
}

void ChatKitMessageCell::useContentView(const std::string& className) {
    if (bubbleView_) {
        bubbleView_->removeFromSuperview();
    }
    // Records the name asked for even when the text view below stands in for it. Otherwise each
    // refresh of such a row would see a different name and build the view again.
    contentClassName_ = className;
    bubbleView_ = ChatKitMessageContentView::contentViewWithClassName(className);
    if (!bubbleView_) {
        bubbleView_ = ui::make<ChatKitTextContentView>();
    }
    bubbleView_->setDelegate(sharedAs<ChatKitMessageCell>());
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    press->addTarget(weak_from_this(), [this](ui::GestureRecognizer& recognizer) {
        const auto listener = delegate_.lock();
        // The recognizer also reports later states of the same press; acting on Began alone gives
        // one call per press.
        if (listener && model_ && recognizer.state() == ui::GestureRecognizer::State::Began) {
            listener->onLongPressCell_inView(model_->message, bubbleView_);
        }
    });
    bubbleView_->addGestureRecognizer(press);
    contentView()->addSubview(bubbleView_);
}

// The avatar sets a minimum height. Content 20 high with insets of 5 above and below makes 30, so
// with an avatar and cell insets of 8 the row is 40 + 16 = 56, and without one 30 + 16 = 46. The
// name adds nothing, as it is drawn over the content view.
double ChatKitMessageCell::heightForModel(const ChatKitMessageModel& model) {
    const auto& insets = model.contentViewInsets;
    const double content = model.contentSize.height + insets.top + insets.bottom;
    return (model.shouldShowAvatar ? std::max(kAvatarSide, content) : content) + model.cellInsets.top +
           model.cellInsets.bottom;
}

void ChatKitMessageCell::onCatchEvent(const ChatKitEvent& event) {
    if (const auto listener = delegate_.lock()) {
        // Playing does not replace the ordinary report: a tap on a voice message makes both calls,
        // in this order. Other events skip the first.
        if (event.eventName == ChatKitEventNameTapContent && event.messageModel &&
            event.messageModel->message->messageType() == kImMessageTypeAudio) {
            listener->playAudioMessage(event.messageModel->message);
        }
        listener->onTapCell(event);
    }
}

void ChatKitMessageCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Layout may run before the first refresh, when there are no insets or sides to lay out by.
    if (model_ == nullptr) {
        return;
    }
    const double width = contentView()->bounds().size.width;
    const auto& cell = model_->cellInsets;
    const bool left = model_->shouldShowLeft;
    const double avatarX = left ? cell.left : width - cell.right - kAvatarSide;
    headImageView_->setFrame({avatarX, cell.top, kAvatarSide, kAvatarSide});
    if (bubbleView_ == nullptr) {
        return;
    }
    const auto& insets = model_->contentViewInsets;
    const ui::Size size{model_->contentSize.width + insets.left + insets.right,
                        model_->contentSize.height + insets.top + insets.bottom};
    // This edge position stands for a row with a name but no avatar. An avatar moves the content
    // beside it, and a row with neither is centred. For a width of 320, content 100 wide and
    // insets of 8, a right-hand row with an avatar gets 272 - 8 - 100 = 164, and a centred one
    // 110.
    double bubbleX = left ? cell.left : width - cell.right - size.width;
    if (model_->shouldShowAvatar) {
        bubbleX = left ? avatarX + kAvatarSide + kMargin : avatarX - kMargin - size.width;
    } else if (!model_->shouldShowNickName) {
        bubbleX = (width - size.width) / 2;
    }
    bubbleView_->setFrame({bubbleX, cell.top, size.width, size.height});
    const auto nameSize = nameLabel_->sizeThatFits({width, size.height});
    // The name shares the content view's top edge, so room for it has to come from the model's
    // content insets.
    nameLabel_->setFrame({bubbleX + model_->nickNameMargin, cell.top, nameSize.width, nameSize.height});
    const auto readSize = readLabel_->sizeThatFits({width, size.height});
    // Sits left of the content, level with its bottom, because it is shown for outgoing messages,
    // by default on the right. With the content at 164 the label ends at 160.
    readLabel_->setFrame({bubbleX - kMargin / 2 - readSize.width, cell.top + size.height - readSize.height,
                          readSize.width, readSize.height});
    resendButton_->setFrame({bubbleX - kMargin / 2 - kResendSide, cell.top + (size.height - kResendSide) / 2,
                             kResendSide, kResendSide});
}

}  // namespace parlivo
