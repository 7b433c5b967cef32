/*
 * Builds a unit row with a check box and a name, and swaps the box's image as the selection
 * changes. setUp must come first, because the selection change uses the icon unchecked.
 */
#include "download/views/SelectUnitCell.h"

#include "platform/ui/Screen.h"

namespace parlivo {

void SelectUnitCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    checkIcon_ = ui::ImageView::create({10, 12, 20, 20});
    checkIcon_->setImage(ui::Image::imageNamed("checkbox_uncheck"));
    contentView()->addSubview(checkIcon_);
    // The row takes four fifths of the screen: at 320 points wide the label is 216 wide and ends
    // at 251, 5 short of 256.
    nameLabel_ = ui::Label::create({35, 0, ui::Screen::mainScreen().bounds().size.width * 4 / 5 - 40, 44});
    nameLabel_->setBackgroundColor(ui::Color::clearColor());
    nameLabel_->setTextColor(ui::Color::blackColor());
    nameLabel_->setTextAlignment(ui::TextAlignment::Left);
    nameLabel_->setFont(ui::Font::systemFontOfSize(15));
    contentView()->addSubview(nameLabel_);
}

void SelectUnitCell::setSelected_animated(bool selected, bool animated) {
    TableViewCell::setSelected_animated(selected, animated);
    checkIcon_->setImage(ui::Image::imageNamed(selected ? "checked" : "checkbox_uncheck"));
}

}  // namespace parlivo
