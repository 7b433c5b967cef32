#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace parlivo {

class ChatKitAvatarView;
struct ImChatroom;
struct ImChatroomMember;

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The host's card on the live room's host page: avatar, "主播 :  " and the name, the online
// count in full.
class KOVALiveMasterInfoView : public ui::View {
  public:
    static constexpr double avatarWidth = 55;

    using View::View;
    std::string kindName() const override { return "KOVALiveMasterInfoView"; }

    void refresh_chatroom(const ImChatroomMember& member, const ImChatroom& chatroom);
    void layoutSubviews() override;

    const std::shared_ptr<ChatKitAvatarView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ChatKitAvatarView> avatarImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> countIconImageView_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::View> topSep_;
    std::shared_ptr<ui::View> bottomSep_;
};

}  // namespace parlivo
