#pragma once

#include <memory>

#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/Label.h"

namespace parlivo {

// What the two portrait rows of the settings share: a 55-point kit portrait 30 points from the
// left, centred vertically, with the name (18 points) 12 points right of it at the top and the
// account (14 points, grey) under it, its bottom 22 points above the cell's.
class SettingPortraitCell : public ui::TableViewCell, public ChatKitTableCell {
  public:
    using TableViewCell::TableViewCell;

    const std::shared_ptr<ChatKitAvatarView>& avatar() const { return avatar_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& accountLabel() const { return accountLabel_; }

    void layoutSubviews() override;

  protected:
    void setUp() override;
    // The account label shows "帐号：<account>", sized to fit.
    void showAccount(const std::string& account);

  private:
    std::shared_ptr<ChatKitAvatarView> avatar_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> accountLabel_;
};

}  // namespace parlivo
