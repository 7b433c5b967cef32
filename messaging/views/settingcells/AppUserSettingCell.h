#pragma once

#include <string>

#include "messaging/views/settingcells/SettingPortraitCell.h"

namespace parlivo {

// The signed-in application user at the top of the messaging settings: portrait, name and
// account, each changed only by a row value of the kind it needs.
class AppUserSettingCell : public SettingPortraitCell {
  public:
    using SettingPortraitCell::SettingPortraitCell;
    std::string kindName() const override { return "AppUserSettingCell"; }

    // "title" (a text) the name, "detailTitle" (a text) the account; "extraInfo" a picture
    // address, loaded over "default_user_img", which shows for anything else.
    void refreshData_tableView(const Value& row, ui::TableView& tableView) override;
};

}  // namespace parlivo
