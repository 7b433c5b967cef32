/*
 * Fills a portrait cell for the account named by the row's "extraInfo", taking name and picture
 * from the chat kit. The standard title and detail labels are set first, for any row.
 */
#include "messaging/views/settingcells/KOVASettingPortraitCell.h"

#include "messaging/views/settingcells/SettingCellRow.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/core/Value.h"

namespace parlivo {

void KOVASettingPortraitCell::refreshData_tableView(const Value& row, ui::TableView&) {
    textLabel()->setText(SettingCellRow::textOf(row, "title"));
    detailTextLabel()->setText(SettingCellRow::textOf(row, "detailTitle"));
    const Value accountId = SettingCellRow::valueOf(row, "extraInfo");
    // Without an account id the portrait, name and account stay as they were.
    if (!accountId.is_string()) {
        return;
    }
    const std::string userId = accountId.get<std::string>();
    const auto info = ChatKit::shared().infoByUser(userId, std::nullopt);
    // An account the kit has no information on shows its id as the name.
    nameLabel()->setText(info ? info->showName : userId);
    nameLabel()->sizeToFit();
    showAccount(userId);
    avatar()->setAvatarUrl_placeholderImage(info ? info->avatarUrlString : std::string(),
                                            info ? info->avatarImage : nullptr);
    setNeedsLayout();
}

}  // namespace parlivo
