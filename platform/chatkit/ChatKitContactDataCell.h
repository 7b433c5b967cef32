#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace parlivo {

class ChatKitAvatarView;
class ChatKitGroupMember;

class ChatKitContactDataCellDelegate {
  public:
    virtual ~ChatKitContactDataCellDelegate() = default;
    // The avatar of the member with this id was tapped.
    virtual void onPressAvatar(const std::string& memberId) { (void)memberId; }
};

// The kit's contact row: a 40-point round avatar at the left, the member's name after it. A tap
// on the avatar tells the delegate; a tap elsewhere selects the row.
class ChatKitContactDataCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "ChatKitContactDataCell"; }

    static constexpr double kAvatarSize = 40;

    void setDelegate(std::weak_ptr<ChatKitContactDataCellDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    void refreshUser(const std::shared_ptr<ChatKitGroupMember>& member);

    const std::shared_ptr<ChatKitAvatarView>& avatarView() const { return avatarView_; }
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    void avatarTapped();

    std::shared_ptr<ChatKitAvatarView> avatarView_;
    std::weak_ptr<ChatKitContactDataCellDelegate> delegate_;
    std::string memberId_;
};

}  // namespace parlivo
