/*
 * Ties the settings cells' class names to factories through one template, so that another cell
 * takes one more line in the list.
 */
#include "messaging/views/settingcells/SettingCellClasses.h"

#include "messaging/views/settingcells/AppUserSettingCell.h"
#include "messaging/views/settingcells/KOVASettingCheckCell.h"
#include "messaging/views/settingcells/KOVASettingPortraitCell.h"
#include "messaging/views/settingcells/KOVASettingSwitcherCell.h"
#include "messaging/views/settingcells/KOVATextSettingCell.h"

namespace parlivo {

namespace {

template <class Cell>
void registerSettingCellClass(const char* name) {
    // The lambda captures nothing: the cell type is fixed by the template argument and the
    // identifier arrives with the call, so the factory stays valid after this function returns.
    ChatKitTable::registerCellClass(name, [](const std::string& reuseIdentifier) {
        return ui::make<Cell>(ui::TableViewCellStyle::Value1, reuseIdentifier);
    });
}

}  // namespace

void registerSettingCellClasses() {
    registerSettingCellClass<AppUserSettingCell>("AppUserSettingCell");
    registerSettingCellClass<KOVASettingPortraitCell>("KOVASettingPortraitCell");
    registerSettingCellClass<KOVASettingSwitcherCell>("KOVASettingSwitcherCell");
    registerSettingCellClass<KOVASettingCheckCell>("KOVASettingCheckCell");
    registerSettingCellClass<KOVATextSettingCell>("KOVATextSettingCell");
}

}  // namespace parlivo
