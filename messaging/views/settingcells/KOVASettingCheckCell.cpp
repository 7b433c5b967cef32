/*
 * Shows a settings row with a check box as its only sign of state. The box is built once in setUp,
 * given its state and action by each refresh, and placed during layout. setUp must have run first,
 * as the other two use the box without testing it.
 */
#include "messaging/views/settingcells/KOVASettingCheckCell.h"

#include "messaging/views/settingcells/SettingCellRow.h"
#include "platform/core/Value.h"

namespace parlivo {

void KOVASettingCheckCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto background = ui::Image::imageNamed("icon_checkbox_background");
    const auto unchecked = ui::Image::imageNamed("icon_checkbox_unselected");
    const auto checked = ui::Image::imageNamed("icon_checkbox_selected");
    checkBox_ = ui::Button::buttonWithType(ui::Button::Type::Custom);
    checkBox_->setFrame({{0, 0}, background->size()});
    // The same background in all three states keeps the frame steady while only the mark changes.
    for (const unsigned state :
         {ui::ControlStateNormal, ui::ControlStateHighlighted, ui::ControlStateSelected}) {
        checkBox_->setBackgroundImage_forState(background, state);
    }
    checkBox_->setImage_forState(unchecked, ui::ControlStateNormal);
    checkBox_->setImage_forState(checked, ui::ControlStateSelected);
    // A box under the finger already shows the checked mark, before any change of state.
    checkBox_->setImage_forState(checked, ui::ControlStateHighlighted);
    addSubview(checkBox_);
}

void KOVASettingCheckCell::refreshData_tableView(const Value& row, ui::TableView& tableView) {
    textLabel()->setText(SettingCellRow::textOf(row, "title"));
    checkBox_->setSelected(valueBoolValue(SettingCellRow::valueOf(row, "extraInfo")));
    // Wired on each refresh, because the action belongs to the row now shown.
    SettingCellRow::wireAction(*checkBox_, ui::TouchUpInside, row, tableView, *this);
}

void KOVASettingCheckCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    SettingCellRow::placeControl(*checkBox_, *this);
}

}  // namespace parlivo
