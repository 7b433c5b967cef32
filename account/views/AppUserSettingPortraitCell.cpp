/*
 * Shows a fixed title and a picture in one table row. setUp() creates the picture view that
 * refreshData_tableView() then uses without a null check, so it has to run first.
 */
#include "account/views/AppUserSettingPortraitCell.h"

#include "platform/core/Text.h"
#include "platform/ui/BundleImageName.h"

namespace parlivo {

void AppUserSettingPortraitCell::setUp() {
    TableViewCell::setUp();
    textLabel()->setText("头像");
    avatar_ = ui::make<ChatKitAvatarView>(ui::Rect{0, 0, 40, 40});
    setAccessoryView(avatar_);
}

void AppUserSettingPortraitCell::refreshData_tableView(const Value& row, ui::TableView&) {
    // A row that is no object or lacks the key becomes a null value, which the string check below
    // turns away.
    const Value extra = row.is_object() && row.contains("extraInfo") ? row["extraInfo"] : Value();
    if (!extra.is_string()) {
        return;
    }
    const std::string address = extra.get<std::string>();
    if (text::isBlank(address)) {
        avatar_->setImage(ui::Image::imageNamed("default_user_img"));
    } else {
        avatar_->setAvatarUrl_placeholder(address, ui::bundleImageName("default_user_img"));
    }
}

}  // namespace parlivo
