#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

// A row of the recent-session list: the avatar, the name, the last message, its time (top
// right) and the unread count below it (hidden at 0, "99+" past 99). A tap on the avatar calls
// `onTapAvatar`.
class ChatKitSessionListCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "ChatKitSessionListCell"; }

    static constexpr double kRowHeight = 70;

    void refresh(const std::string& name, const std::string& content, const std::string& time,
                 std::int64_t unreadCount, const ChatKitInfo& avatar);
    void setOnTapAvatar(std::function<void(ChatKitSessionListCell&)> onTapAvatar) {
        onTapAvatar_ = std::move(onTapAvatar);
    }

    const std::shared_ptr<ChatKitAvatarView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<ui::Label>& badgeLabel() const { return badgeLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

  protected:
    void setUp() override;
    void layoutSubviews() override;

  private:
    std::shared_ptr<ChatKitAvatarView> avatarImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::shared_ptr<ui::Label> badgeLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::function<void(ChatKitSessionListCell&)> onTapAvatar_;
};

}  // namespace parlivo
