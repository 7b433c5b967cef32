/*
 * Builds a title-and-detail row with a switch and fills it from the row's data. setUp creates the
 * switch and has to run before refreshData_tableView and layoutSubviews, which use it unchecked;
 * wiring and placing the switch is left to the helpers in SettingCellRow.
 */
#include "messaging/views/settingcells/KOVASettingSwitcherCell.h"

#include "messaging/views/settingcells/SettingCellRow.h"
#include "platform/core/Value.h"

namespace parlivo {

void KOVASettingSwitcherCell::setUp() {
    TableViewCell::setUp();
    switcher_ = ui::make<ui::Switch>(ui::Rect{});
    addSubview(switcher_);
}

void KOVASettingSwitcherCell::refreshData_tableView(const Value& row, ui::TableView& tableView) {
    textLabel()->setText(SettingCellRow::textOf(row, "title"));
    detailTextLabel()->setText(SettingCellRow::textOf(row, "detailTitle"));
    switcher_->setOn_animated(valueBoolValue(SettingCellRow::valueOf(row, "extraInfo")), false);
    SettingCellRow::wireAction(*switcher_, ui::ValueChanged, row, tableView, *this);
}

void KOVASettingSwitcherCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    SettingCellRow::placeControl(*switcher_, *this);
}

}  // namespace parlivo
