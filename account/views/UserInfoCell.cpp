/*
 * Builds a profile row's two labels in setUp and leaves their texts to be filled in through the
 * accessors.
 */
#include "account/views/UserInfoCell.h"

#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/ui/Screen.h"

namespace parlivo {

void UserInfoCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    propertyLabel_ = ui::Label::create({15, 0, 80, 44});
    propertyLabel_->setFont(ui::Font::systemFontOfSize(15));
    propertyLabel_->setTextColor(UIColorHex::colorWithHexString("333333"));
    contentView()->addSubview(propertyLabel_);
    infoLabel_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {0, 0, 200, 44}, ui::Color::clearColor(), UIColorHex::colorWithHexString("dadada"),
        ui::Font::systemFontOfSize(15), ui::TextAlignment::Right, "");
    // The x position comes from the screen's width, not the cell's, so the row is expected to span
    // the screen. At 375 points x is 375 - 10 - 200 = 165, and the label ends at 365.
    auto frame = infoLabel_->frame();
    frame.origin.x = ui::Screen::mainScreen().bounds().size.width - 10 - frame.size.width;
    infoLabel_->setFrame(frame);
    contentView()->addSubview(infoLabel_);
}

}  // namespace parlivo
