/*
 * Lays out a class as a bordered card, from a record that is stored first and read once while
 * drawing. Positions are chained: the cover fixes the text column, and each text line starts where
 * the one above ends. The cover and the labels are children of the card, so their frames count
 * from its corner.
 */
#include "classes/views/CellOfClass.h"

#include <utility>

#include "foundation/text/NormalisedText.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/ui/BundleImageName.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

// Every text line of the card passes through here, so names, school and number are normalised
// alike before they are shown.
std::shared_ptr<ui::Label> classCardLine(const ui::Rect& frame, const ui::Color& color, const ui::Font& font,
                                         const std::string& text) {
    return UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        frame, ui::Color::clearColor(), color, font, ui::TextAlignment::Left,
        NormalisedText::normalised(text));
}

}  // namespace

std::shared_ptr<CellOfClass> CellOfClass::initWithStyle_reuseIdentifier_class(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier,
    std::shared_ptr<ModelClass> modelClass) {
    auto cell = make<CellOfClass>(style, reuseIdentifier);
    // Set before drawing, which reads class_ and is not repeated when the record changes later.
    cell->class_ = std::move(modelClass);
    cell->drawCellView();
    return cell;
}

void CellOfClass::drawCellView() {
    const FormMetrics metrics;
    const double width = metrics.screenWidth();
    // A null class is drawn from a default-made record, so the card and its labels exist in that
    // case too.
    const ModelClass empty;
    const ModelClass& shown = class_ ? *class_ : empty;

    auto card = ui::View::create(
        {metrics.x(10, 20), metrics.y(20, 40), width - metrics.x(20, 40), metrics.y(80, 160)});
    card->setBackgroundColor(ui::Color::clearColor());
    card->layer().setBorderWidth(2);
    card->layer().setBorderColor(UIColorHex::colorSeparateLine());
    addSubview(card);
    const double cardWidth = card->frame().size.width;

    imgV_class_ =
        ui::ImageView::create({metrics.x(10, 20), metrics.y(10, 20), metrics.y(80, 160), metrics.y(60, 120)});
    imgV_class_->setBackgroundColor(ui::Color::clearColor());
    RemoteImage::setImage(imgV_class_, NormalisedText::normalised(shown.coverUrl()),
                          ui::bundleImageName("default_fengmian.png"));
    card->addSubview(imgV_class_);

    // With the first value of each pair the cover spans 10 to 90, so the text column starts at 98.
    // Three lines of 20 from y 10 end at 70, level with the bottom of the 60-high cover.
    const double column = imgV_class_->frame().maxX() + metrics.x(8, 15);
    const double lineHeight = metrics.y(20, 40);
    // The width leaves room for the class number on the same line: in a 300-wide card the name
    // gets 300 - 98 - 70 = 132 and ends at 230, while the number starts at 240.
    lal_className_ = classCardLine(
        {column, imgV_class_->frame().minY(), cardWidth - column - metrics.x(70, 140), lineHeight},
        UIColorHex::colorFontDark(), metrics.font(15, 18), shown.name());
    // Nothing shares this line or the next, so both run almost to the card's edge: 300 - 98 - 5 =
    // 197, ending at 295.
    lal_teacherName_ = classCardLine(
        {column, lal_className_->frame().maxY(), cardWidth - column - metrics.x(5, 10), lineHeight},
        UIColorHex::colorFontMiddle(), metrics.font(14, 17), shown.teacherName());
    lal_school_ = classCardLine(
        {column, lal_teacherName_->frame().maxY(), lal_teacherName_->frame().size.width, lineHeight},
        UIColorHex::colorFontLight(), metrics.font(13, 16), shown.schoolName());
    lal_classCode_ = classCardLine(
        {cardWidth - metrics.x(60, 140), lal_className_->frame().minY(), metrics.x(50, 120), lineHeight},
        ui::Color::orangeColor(), metrics.font(13, 16), shown.classNo());
    for (const auto& label : {lal_className_, lal_teacherName_, lal_school_, lal_classCode_}) {
        card->addSubview(label);
    }
}

}  // namespace parlivo
