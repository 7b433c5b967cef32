/*
 * Builds a unit row of two stacked text lines, the name in black above and a smaller dark grey
 * download line below, both created once in setUp.
 */
#include "download/views/UnitDownloadCell.h"

#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/ui/Screen.h"

namespace parlivo {

void UnitDownloadCell::setUp() {
    TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Four fifths of the screen less 25: at 320 points wide this is 231, so from x 15 the lines
    // end 10 points short of 256.
    const double width = ui::Screen::mainScreen().bounds().size.width * 4 / 5 - 25;
    nameLabel_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {15, 0, width, 30}, ui::Color::clearColor(), ui::Color::blackColor(), ui::Font::systemFontOfSize(15),
        ui::TextAlignment::Left, "");
    contentView()->addSubview(nameLabel_);
    // Starts where the name's 30 points end, so the two lines need a row 60 points high.
    downloadLabel_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {15, 30, width, 30}, ui::Color::clearColor(), UIColorHex::colorWithHexString("333333"),
        ui::Font::systemFontOfSize(13), ui::TextAlignment::Left, "");
    contentView()->addSubview(downloadLabel_);
}

}  // namespace parlivo
