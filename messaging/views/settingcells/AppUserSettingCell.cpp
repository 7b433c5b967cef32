/*
 * Fills the user cell from a settings row, testing each value for text before using it. A title or
 * detail of another kind leaves its label unchanged, while the picture falls back to the default
 * image.
 */
#include "messaging/views/settingcells/AppUserSettingCell.h"

#include "messaging/views/settingcells/SettingCellRow.h"
#include "platform/core/Value.h"
#include "platform/ui/BundleImageName.h"

namespace parlivo {

void AppUserSettingCell::refreshData_tableView(const Value& row, ui::TableView&) {
    if (const Value title = SettingCellRow::valueOf(row, "title"); title.is_string()) {
        nameLabel()->setText(title.get<std::string>());
        nameLabel()->sizeToFit();
    }
    if (const Value detail = SettingCellRow::valueOf(row, "detailTitle"); detail.is_string()) {
        showAccount(detail.get<std::string>());
    }
    if (const Value avatarUrl = SettingCellRow::valueOf(row, "extraInfo"); avatarUrl.is_string()) {
        avatar()->setAvatarUrl_placeholder(avatarUrl.get<std::string>(),
                                           ui::bundleImageName("default_user_img"));
    } else {
        avatar()->setImage(ui::Image::imageNamed("default_user_img"));
    }
    // Asked for last, since the name label may have been resized above.
    setNeedsLayout();
}

}  // namespace parlivo
