/*
 * Builds a row of the kinds filter from an icon and its own title label, laid out by hand from
 * FormMetrics. The factory makes the cell, adds both views and sets the starting state;
 * setSelected_animated leaves the look of a chosen row to popRowShowSelected, shared with
 * PopOfNormalCell.
 */
#include "records/PopOfKindsTypeCell.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UIImageViewCreation.h"
#include "foundation/views/UILabelCreation.h"
#include "records/PopOfNormalCell.h"

namespace parlivo {

std::shared_ptr<PopOfKindsTypeCell> PopOfKindsTypeCell::initWithStyle_reuseIdentifier_title_image_checked(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier, const std::string& title,
    const std::string& image, bool checked) {
    auto cell = ui::make<PopOfKindsTypeCell>(style, reuseIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const FormMetrics metrics;
    // The same pair as popRowHeight in PopOfStudyRecordsView. The icon is centred by this figure
    // and not by the cell's real height, so change both together: at 35 with an icon of 25 its top
    // is 17.5 - 12.5 = 5.
    const double rowHeight = metrics.y(35, 60);
    const double iconSize = metrics.x(25, 40);
    const double iconLeft = metrics.x(16, 32);
    // An empty name gives an empty icon, as a name that names no picture does.
    auto icon = UIImageViewCreation::createImageViewWithFrame_backgroundColor_image(
        {iconLeft, rowHeight / 2 - iconSize / 2, iconSize, iconSize}, ui::Color::clearColor(),
        ui::Image::imageNamed(image));
    cell->contentView()->addSubview(icon);
    cell->titleLal_ =
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
            {iconLeft + iconSize + metrics.x(8, 16), metrics.y(2, 2),
             metrics.screenWidth() - metrics.x(80, 160), metrics.y(31, 56)},
            ui::Color::clearColor(), checked ? UIColorHex::colorNaviTintBg() : UIColorHex::colorFontDark(),
            metrics.font(13, 16), ui::TextAlignment::Left, title, 1);
    cell->contentView()->addSubview(cell->titleLal_);
    cell->setSelected(checked);
    return cell;
}

void PopOfKindsTypeCell::setSelected_animated(bool selected, bool animated) {
    TableViewCell::setSelected_animated(selected, animated);
    // The label is empty until the factory stores it; a selection change before that reaches the
    // base class but draws neither check mark nor colour.
    if (titleLal_) {
        popRowShowSelected(*this, *titleLal_, selected);
    }
}

}  // namespace parlivo
