#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/chatkit/ChatKitEvent.h"
#include "platform/chatkit/ChatKitMessageContentView.h"
#include "platform/chatkit/ChatKitMessageModel.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// The chat screen, as its message cells report to it.
class ChatKitMessageCellDelegate {
  public:
    virtual ~ChatKitMessageCellDelegate() = default;
    // True when the event was handled.
    virtual bool onTapCell(const ChatKitEvent& event) = 0;
    virtual bool onTapAvatar(const std::string& userId) = 0;
    virtual bool onLongPressCell_inView(const std::shared_ptr<ImMessage>& message,
                                        const std::shared_ptr<ui::View>& view) = 0;
    // A tap on a voice message's content: the kit plays it, before the screen hears the tap.
    virtual void playAudioMessage(const std::shared_ptr<ImMessage>& message) { (void)message; }
    // A tap on the resend mark of an outgoing message that failed.
    virtual void onTapResend(const std::shared_ptr<ImMessage>& message) = 0;
};

// A message row: the sender's avatar on the row's side (the layout's; by default left for a
// received message, right for an outgoing one) beside the content view, the sender's name over
// the content when the layout shows it, and the layout's own views; a row with neither avatar
// nor name (a tip, a notification) centres its content.
class ChatKitMessageCell : public ui::TableViewCell, public ChatKitContentViewDelegate {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "ChatKitMessageCell"; }

    static constexpr double kAvatarSide = 40;
    static constexpr double kMargin = 8;
    static constexpr double kReadLabelFontSize = 12;
    static constexpr double kNameFontSize = 12;
    static constexpr double kResendSide = 20;

    // The content view is made from the model's class name (text for a name nobody
    // registered) and kept while the rows shown keep that name.
    void refresh(const std::shared_ptr<ChatKitMessageModel>& model);
    // The row's height for its model.
    static double heightForModel(const ChatKitMessageModel& model);
    void setDelegate(std::weak_ptr<ChatKitMessageCellDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ChatKitMessageModel>& model() const { return model_; }
    const std::shared_ptr<ChatKitAvatarView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ChatKitMessageContentView>& bubbleView() const { return bubbleView_; }
    // "已读", beside the content of an outgoing message the model marks.
    const std::shared_ptr<ui::Label>& readLabel() const { return readLabel_; }
    // The sender's display name, shown when the model says so.
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    // "!" (#resend), beside the content of an outgoing message that failed: a tap sends it again.
    const std::shared_ptr<ui::Button>& resendButton() const { return resendButton_; }

    void onCatchEvent(const ChatKitEvent& event) override;

  protected:
    void setUp() override;
    void layoutSubviews() override;

  private:
    void useContentView(const std::string& className);

    std::shared_ptr<ChatKitMessageModel> model_;
    std::shared_ptr<ChatKitAvatarView> headImageView_;
    std::shared_ptr<ChatKitMessageContentView> bubbleView_;
    std::string contentClassName_;
    std::weak_ptr<ChatKitMessageCellDelegate> delegate_;
    std::shared_ptr<ui::Label> readLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Button> resendButton_;
    std::vector<std::shared_ptr<ui::View>> customViews_;
};

}  // namespace parlivo
