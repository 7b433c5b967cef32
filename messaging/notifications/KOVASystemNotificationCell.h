#pragma once

#include <memory>
#include <optional>

#include "messaging/notifications/ZYNSystemNotificationCellDelegate.h"
#include "platform/im/ImSystemNotification.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

class ChatKitAvatarView;
struct ChatKitInfo;

namespace ui {
class Button;
class Label;
}  // namespace ui

// The row of one system notification: the sender's avatar and name, what the notification says,
// its postscript, and either the accept and refuse buttons (while it waits for an answer) or
// the answer given.
class KOVASystemNotificationCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVASystemNotificationCell"; }

    void update(const ImSystemNotification& notification);
    void setActionDelegate(std::weak_ptr<ZYNSystemNotificationCellDelegate> delegate) {
        actionDelegate_ = std::move(delegate);
    }

    const std::shared_ptr<ChatKitAvatarView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ui::Button>& acceptButton() const { return acceptButton_; }
    const std::shared_ptr<ui::Button>& refuseButton() const { return refuseButton_; }
    const std::shared_ptr<ui::Label>& handleInfoLabel() const { return handleInfoLabel_; }

    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    void updateUI();
    void updateSourceMember(const std::optional<ChatKitInfo>& info);
    bool shouldHideActionButton() const;

    std::shared_ptr<ChatKitAvatarView> avatarImageView_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::Label> handleInfoLabel_;
    std::shared_ptr<ui::Button> acceptButton_;
    std::shared_ptr<ui::Button> refuseButton_;
    std::weak_ptr<ZYNSystemNotificationCellDelegate> actionDelegate_;
    std::optional<ImSystemNotification> notification_;
};

}  // namespace parlivo
