#pragma once

#include <string>

#include "messaging/views/settingcells/SettingPortraitCell.h"

namespace parlivo {

// A messaging account at the top of the profile editor: the kit's portrait and display name
// for the account id of the row, over the standard title and detail.
class KOVASettingPortraitCell : public SettingPortraitCell {
  public:
    using SettingPortraitCell::SettingPortraitCell;
    std::string kindName() const override { return "KOVASettingPortraitCell"; }

    // The standard labels show "title" and "detailTitle"; an account id in "extraInfo" fills
    // the portrait, the name and the account from the kit, anything else leaves them.
    void refreshData_tableView(const Value& row, ui::TableView& tableView) override;
};

}  // namespace parlivo
