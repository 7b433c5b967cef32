/*
 * Draws a class banner: a background picture, a centred cover and the class name below it. The
 * subviews are built in setUp with a placeholder cover and no name, and the two setters fill them
 * in afterwards, so the same cell can be given another class without being rebuilt.
 */
#include "classes/views/CellOfClassHeader.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/BundleImageName.h"
#include "platform/widgets/RemoteImage.h"

namespace parlivo {

namespace {

// Shared by setUp and setClassCover, so the picture shown before a cover is set and the one handed
// to the image loader stay the same.
constexpr const char* kCoverPlaceholder = ui::bundleImageName("default_fengmian.png");

}  // namespace

std::shared_ptr<CellOfClassHeader> CellOfClassHeader::initWithStyle_reuseIdentifier(
    ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    return make<CellOfClassHeader>(style, reuseIdentifier);
}

void CellOfClassHeader::setUp() {
    TableViewCell::setUp();
    const FormMetrics metrics;
    const double width = metrics.screenWidth();

    auto background = ui::ImageView::createWithImage(ui::Image::imageNamed("join_bg.png"));
    background->setFrame({0, 0, width, metrics.y(120, 220)});
    background->setBackgroundColor(ui::Color::clearColor());
    background->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill may scale the picture past its frame; clipping keeps the excess from covering
    // what lies below the banner.
    background->setClipsToBounds(true);
    addSubview(background);

    imgv_classCover_ = ui::ImageView::createWithImage(ui::Image::imageNamed(kCoverPlaceholder));
    // Starting half the cover's width left of the middle centres it: on a 320-wide screen an
    // 80-wide cover runs from 120 to 200.
    imgv_classCover_->setFrame(
        {width / 2 - metrics.y(40, 80), metrics.y(20, 30), metrics.y(80, 160), metrics.y(60, 120)});
    imgv_classCover_->setBackgroundColor(ui::Color::clearColor());
    imgv_classCover_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imgv_classCover_->setClipsToBounds(true);
    addSubview(imgv_classCover_);

    // Equal margins keep the centred text in the middle: x 20 with a width of 320 - 40 = 280. With
    // the first values the line runs from 80 to 110, inside the 120-high background.
    lal_className_ = ui::Label::create(
        {metrics.x(20, 40), imgv_classCover_->frame().maxY(), width - metrics.x(40, 80), metrics.y(30, 50)});
    lal_className_->setBackgroundColor(ui::Color::clearColor());
    lal_className_->setTextColor(UIColorHex::colorFontDark());
    lal_className_->setFont(metrics.font(15, 18));
    lal_className_->setTextAlignment(ui::TextAlignment::Center);
    lal_className_->setNumberOfLines(1);
    lal_className_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    addSubview(lal_className_);
}

// Needs setUp to have run, since the label is created there and is used without a check.
void CellOfClassHeader::setClassName(const std::string& className) {
    className_ = className;
    lal_className_->setText(className);
}

void CellOfClassHeader::setClassCover(const std::string& classCover) {
    classCover_ = classCover;
    RemoteImage::setImage(imgv_classCover_, classCover, kCoverPlaceholder);
}

}  // namespace parlivo
