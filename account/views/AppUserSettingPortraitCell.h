#pragma once

#include <memory>
#include <string>

#include "platform/chatkit/ChatKitTable.h"

namespace parlivo {

// The portrait row of the messaging personal-info table: "头像" and the picture as accessory.
class AppUserSettingPortraitCell : public ui::TableViewCell, public ChatKitTableCell {
  public:
    using TableViewCell::TableViewCell;
    std::string kindName() const override { return "AppUserSettingPortraitCell"; }
    const std::shared_ptr<ChatKitAvatarView>& avatar() const { return avatar_; }

    // The row's "extraInfo": a picture address (blank: the default picture); anything else
    // (no address at all) keeps the picture shown.
    void refreshData_tableView(const Value& row, ui::TableView& tableView) override;

  protected:
    void setUp() override;

  private:
    std::shared_ptr<ChatKitAvatarView> avatar_;
};

}  // namespace parlivo
