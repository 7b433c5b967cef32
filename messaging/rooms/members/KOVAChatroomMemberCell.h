#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace parlivo {

class ChatKitAvatarView;
struct ImChatroomMember;

namespace ui {
class ImageView;
}

// The row of one chat-room member: the role badge (creator or manager) at the left, the
// avatar and the member's room nickname.
class KOVAChatroomMemberCell : public ui::TableViewCell {
  public:
    static constexpr double avatarSide = 36;

    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVAChatroomMemberCell"; }

    void refresh(const ImChatroomMember& member);
    // The badge of a creator or a manager; hidden for any other type.
    void refreshRole(const ImChatroomMember& member);
    void layoutSubviews() override;

    const std::shared_ptr<ChatKitAvatarView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ui::ImageView>& roleImageView() const { return roleImageView_; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ChatKitAvatarView> avatarImageView_;
    std::shared_ptr<ui::ImageView> roleImageView_;
};

}  // namespace parlivo
