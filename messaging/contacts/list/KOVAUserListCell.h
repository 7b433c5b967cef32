#pragma once

#include <memory>
#include <string>

#include "messaging/contacts/list/KOVAContactDataMember.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/TableViewCell.h"

namespace parlivo {

class KOVAUserListCellDelegate {
  public:
    virtual ~KOVAUserListCellDelegate() = default;
    // The avatar of the user's row was touched.
    virtual void didTouchUserListAvatar(const std::string& userId) = 0;
};

// A user row: the round avatar, which reports a touch to the delegate, and the user's name.
class KOVAUserListCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVAUserListCell"; }

    static constexpr double kAvatarSide = 40;

    const std::shared_ptr<ChatKitAvatarView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<KOVAContactDataMember>& member() const { return member_; }
    const std::shared_ptr<ui::View>& sep() const { return sep_; }
    void setDelegate(std::weak_ptr<KOVAUserListCellDelegate> delegate) { delegate_ = std::move(delegate); }

    void refreshWithMember(std::shared_ptr<KOVAContactDataMember> member);
    // Selection and highlight show nothing.
    void setSelected_animated(bool selected, bool animated) override;
    void setHighlighted_animated(bool highlighted, bool animated) override;
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    void onTouchAvatar();

    std::shared_ptr<ChatKitAvatarView> avatarImageView_;
    std::weak_ptr<KOVAUserListCellDelegate> delegate_;
    std::shared_ptr<KOVAContactDataMember> member_;
    std::shared_ptr<ui::View> sep_;
};

}  // namespace parlivo
