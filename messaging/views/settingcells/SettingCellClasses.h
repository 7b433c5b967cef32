#pragma once

namespace parlivo {

// Registers the settings cells with the kit table by their class names ("AppUserSettingCell",
// "KOVASettingPortraitCell", "KOVASettingSwitcherCell", "KOVASettingCheckCell",
// "KOVATextSettingCell"), each made in the title-and-detail style with its name as reuse
// identifier. A screen whose rows name them calls it before its table asks for cells.
void registerSettingCellClasses();

}  // namespace parlivo
