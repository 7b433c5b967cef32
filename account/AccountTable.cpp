/*
 * Builds the shared parts of the account forms: a styled grouped table, a delegate that strips the
 * margins from rows, and rows made of a name with a text field beside it. A data source takes a
 * cell from plainCell and hands it to addFieldRow, which fills the content view and returns the
 * field for the caller to keep. Nothing here holds state between calls.
 */
#include "account/AccountTable.h"

#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "foundation/views/UITableViewCreation.h"
#include "platform/ui/Screen.h"

namespace parlivo::AccountTable {

namespace {

constexpr double kNameWidth = 80;

}  // namespace

std::shared_ptr<ui::TableView> create(const ui::Rect& frame, std::weak_ptr<ui::TableViewDelegate> delegate,
                                      std::weak_ptr<ui::TableViewDataSource> dataSource) {
    auto table = UITableViewCreation::
        createTableViewWithFrame_style_backgroundColor_delegate_dataSource_separatorColor_separatorInset(
            frame, ui::TableViewStyle::Grouped, UIColorHex::colorWithHex_alpha(0xF9F9F9, 1),
            std::move(delegate), std::move(dataSource), UIColorHex::colorWithHexString("e6e6e6"), {});
    table->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    table->setBounces(false);
    table->setContentInset({-34, 0, 0, 0});
    table->setLayoutMargins({});
    return table;
}

void Delegate::tableView_willDisplayCell_forRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                           const ui::IndexPath&) {
    cell.setLayoutMargins({});
    // Without this the cell would still take on its superview's margins, so zeroing its own would
    // not be enough.
    cell.setPreservesSuperviewLayoutMargins(false);
    cell.setSeparatorInset({});
}

std::shared_ptr<ui::TableViewCell> plainCell() {
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::shared_ptr<ui::TextField> addFieldRow(ui::TableViewCell& cell, const std::string& name,
                                           const std::string& placeholder, double narrower,
                                           std::weak_ptr<ui::TextFieldDelegate> delegate) {
    auto label = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {15, 0, kNameWidth, kRowHeight}, std::nullopt, UIColorHex::colorWithHexString("333333"),
        ui::Font::systemFontOfSize(15), ui::TextAlignment::Left, name);
    cell.contentView()->addSubview(label);
    // On a 375-point screen with `narrower` 0 the field is 375 - 80 - 25 = 270 wide; it starts at
    // 15 + 80 + 5 = 100 and ends at 370, 5 points from the edge. A `narrower` of 100 leaves 170
    // and frees the right side.
    const double width = ui::Screen::mainScreen().bounds().size.width - kNameWidth - 25 - narrower;
    auto field = ui::TextField::create({label->frame().maxX() + 5, 0, width, kRowHeight});
    field->setPlaceholder(placeholder);
    field->setTextColor(ui::Color::darkGrayColor());
    field->setFont(ui::Font::systemFontOfSize(14));
    field->setDelegate(std::move(delegate));
    cell.contentView()->addSubview(field);
    return field;
}

}  // namespace parlivo::AccountTable
