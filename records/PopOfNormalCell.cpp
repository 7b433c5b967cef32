/*
 * Builds the plain filter row on the cell's built-in text label and holds the look that both
 * filter rows share. Each cell's setSelected_animated lets the base class take the new state, then
 * calls popRowShowSelected, so check mark and title colour change together.
 */
#include "records/PopOfNormalCell.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/Label.h"

namespace parlivo {

void popRowShowSelected(ui::TableViewCell& cell, ui::Label& title, bool selected) {
    // Both properties are set in either state, so deselecting undoes what selecting did.
    cell.setAccessoryType(selected ? ui::TableViewCellAccessoryType::Checkmark
                                   : ui::TableViewCellAccessoryType::None);
    title.setTextColor(selected ? UIColorHex::colorNaviTintBg() : UIColorHex::colorFontDark());
}

std::shared_ptr<PopOfNormalCell> PopOfNormalCell::initWithStyle_reuseIdentifier_title_checked(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, const std::string& title,
    bool checked) {
    auto cell = ui::make<PopOfNormalCell>(style, reuseIdentifier);
    // With no selection highlight, the check mark and the colour are what shows a chosen row.
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->textLabel()->setText(title);
    cell->textLabel()->setFont(FormMetrics().font(13, 16));
    cell->setSelected(checked);
    return cell;
}

void PopOfNormalCell::setSelected_animated(bool selected, bool animated) {
    TableViewCell::setSelected_animated(selected, animated);
    popRowShowSelected(*this, *textLabel(), selected);
}

}  // namespace parlivo
