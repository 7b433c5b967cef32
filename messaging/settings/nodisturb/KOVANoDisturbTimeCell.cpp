/*
 * Fills a time row from its table data and keeps the time centred across the cell.
 */
#include "messaging/settings/nodisturb/KOVANoDisturbTimeCell.h"

#include "messaging/views/settingcells/SettingCellRow.h"
#include "platform/ui/Label.h"

namespace parlivo {

void KOVANoDisturbTimeCell::refreshData_tableView(const Value& row, ui::TableView&) {
    data_ = row;
    textLabel()->setText(SettingCellRow::textOf(row, "title"));
    detailTextLabel()->setText(SettingCellRow::textOf(row, "detailTitle"));
}

void KOVANoDisturbTimeCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const auto detail = detailTextLabel();
    auto center = detail->center();
    // Done after the base layout, which positions the label itself; only x changes, so a 320-wide
    // cell puts the centre at 160.
    center.x = bounds().width() / 2;
    detail->setCenter(center);
}

}  // namespace parlivo
