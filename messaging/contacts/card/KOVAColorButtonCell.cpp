/*
 * Shows a table row as a single button. setUp() creates and sizes the button, each refresh gives
 * it the row's title, style and action, and layout centres it. The row is kept as well, because
 * hit testing needs its action later.
 */
#include "messaging/contacts/card/KOVAColorButtonCell.h"

#include "messaging/views/settingcells/SettingCellRow.h"
#include "platform/ui/Color.h"

namespace parlivo {

void KOVAColorButtonCell::setUp() {
    TableViewCell::setUp();
    setBackgroundColor(ui::Color::clearColor());
    button_ = ui::make<KOVAColorButton>(ui::Button::Type::Custom);
    // The width comes from the cell's bounds at this moment; the flexible width mask makes the
    // button follow later changes of the cell's width.
    const ui::Size size = button_->sizeThatFits(bounds().size);
    button_->setFrame({0, 0, size.width, size.height});
    button_->setAutoresizingMask(ui::FlexibleWidth);
    addSubview(button_);
}

void KOVAColorButtonCell::refreshData_tableView(const Value& row, ui::TableView& tableView) {
    rowData_ = row;
    button_->setTitle_forState(SettingCellRow::textOf(row, "title"), ui::ControlStateNormal);
    const Value style = SettingCellRow::valueOf(row, "extraInfo");
    // A missing or non-numeric "extraInfo" falls back to 0, the red style.
    button_->setStyle(style.is_number() ? style.get<std::int64_t>() : 0);
    SettingCellRow::wireAction(*button_, ui::TouchUpInside, row, tableView, *this);
}

void KOVAColorButtonCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect bounds = this->bounds();
    const ui::Size size = button_->frame().size;
    // Only the position is worked out anew, the size is kept. In a cell of 320 by 60 the 300 by 45
    // button lands at x 10, y 7.5.
    button_->setFrame(
        {(bounds.width() - size.width) / 2, (bounds.height() - size.height) / 2, size.width, size.height});
}

std::shared_ptr<ui::View> KOVAColorButtonCell::hitTest(ui::Point point) {
    const auto hit = TableViewCell::hitTest(point);
    // A touch outside the cell still yields null; only a touch that hit something is redirected to
    // the cell.
    if (hit && SettingCellRow::textOf(rowData_, "action").empty()) {
        return sharedAs<ui::View>();
    }
    return hit;
}

// The base method is deliberately not called here or in setHighlighted_animated, so the state goes
// to the button alone.
void KOVAColorButtonCell::setSelected_animated(bool selected, bool) {
    button_->setSelected(selected);
}

void KOVAColorButtonCell::setHighlighted_animated(bool highlighted, bool) {
    button_->setHighlighted(highlighted);
}

}  // namespace parlivo
