/*
 * Ties cell class names to the code that creates the cells, so a table row can ask for its cell by
 * a string; this has to run before a table shows rows with these names.
 */
#include "messaging/contacts/card/CardCellClasses.h"

#include "messaging/contacts/card/KOVAColorButtonCell.h"
#include "messaging/session/KOVACardPortraitCell.h"
#include "messaging/views/settingcells/SettingCellClasses.h"

namespace parlivo {

void registerCardCellClasses() {
    // The settings cells come first because a card mixes them with its own rows.
    registerSettingCellClasses();
    ChatKitTable::registerCellClass("KOVACardPortraitCell", [](const std::string& reuseIdentifier) {
        return ui::make<KOVACardPortraitCell>(ui::TableViewCellStyle::Value1, reuseIdentifier);
    });
    ChatKitTable::registerCellClass("KOVAColorButtonCell", [](const std::string& reuseIdentifier) {
        return ui::make<KOVAColorButtonCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    });
}

}  // namespace parlivo
