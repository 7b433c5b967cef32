/*
 * Fills a table cell with a text field bound to a row. setUp has to run first, since refreshing,
 * selecting and laying out use the field unchecked.
 */
#include "messaging/views/settingcells/KOVATextSettingCell.h"

#include "messaging/views/UIViewKOVA.h"
#include "messaging/views/settingcells/SettingCellRow.h"
#include "platform/core/Value.h"

namespace parlivo {

void KOVATextSettingCell::setUp() {
    TableViewCell::setUp();
    textField_ = ui::TextField::create();
    textField_->setClearButtonMode(ui::TextField::ViewMode::Always);
    textField_->setFont(ui::Font::systemFontOfSize(17));
    textField_->setTextColor(ui::Color::colorWithRed_green_blue_alpha(0.2, 0.2, 0.2, 1));
    addSubview(textField_);
}

void KOVATextSettingCell::refreshData_tableView(const Value& row, ui::TableView& tableView) {
    // The cast gives null when the table is in no screen or its screen is not a text field
    // delegate.
    textField_->setDelegate(
        std::dynamic_pointer_cast<ui::TextFieldDelegate>(UIViewKOVA::viewController(tableView)));
    textField_->setText(SettingCellRow::textOf(row, "extraInfo"));
    textField_->setPlaceholder(SettingCellRow::textOf(row, "title"));
}

void KOVATextSettingCell::setSelected_animated(bool selected, bool) {
    if (selected) {
        textField_->becomeFirstResponder();
    }
}

void KOVATextSettingCell::setHighlighted_animated(bool, bool) {}

void KOVATextSettingCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect bounds = this->bounds();
    // 17 points stay free on either side, hence the 34: a cell 320 by 60 gives a field 286 wide at
    // y 8.
    textField_->setFrame({17, (bounds.height() - 44) / 2, bounds.width() - 34, 44});
}

}  // namespace parlivo
