#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace parlivo {

class ChatKitAvatarView;
class KOVAContactDataMember;

class KOVAUserListCellDelegate {
  public:
    virtual ~KOVAUserListCellDelegate() = default;
    virtual void didTouchUserListAvatar(const std::string& userId) = 0;
};

// A user row: a 40-point avatar, whose tap tells the delegate, the user's name and a thin grey
// separator under the name. Selection shows nothing.
class KOVAUserListCell : public ui::TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "KOVAUserListCell"; }

    static constexpr double kAvatarSize = 40;

    void refreshWithMember(const std::shared_ptr<KOVAContactDataMember>& member);
    void setDelegate(std::weak_ptr<KOVAUserListCellDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ChatKitAvatarView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<KOVAContactDataMember>& member() const { return member_; }
    const std::shared_ptr<ui::View>& sep() const { return sep_; }
    void layoutSubviews() override;

  protected:
    void setUp() override;

  private:
    void avatarTouched();

    std::shared_ptr<ChatKitAvatarView> avatarImageView_;
    std::weak_ptr<KOVAUserListCellDelegate> delegate_;
    std::shared_ptr<KOVAContactDataMember> member_;
    std::shared_ptr<ui::View> sep_;
};

}  // namespace parlivo
