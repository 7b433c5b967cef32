/*
 * Binds the names of the settings cells to factories in ChatKitTable, so that table data can
 * choose a cell by a plain string. The registration has to run before a table needs one of these
 * names.
 */
#include "messaging/settings/SettingCellClasses.h"

#include "messaging/settings/AppUserSettingCell.h"
#include "messaging/settings/KOVASettingCheckCell.h"
#include "messaging/settings/KOVASettingPortraitCell.h"
#include "messaging/settings/KOVASettingSwitcherCell.h"
#include "messaging/settings/KOVATextSettingCell.h"

namespace parlivo {

namespace {

// The cell type can't be deduced from the name, so each call spells out both, and they must agree.
template <class Cell>
void registerSettingCellClass(const char* name) {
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
