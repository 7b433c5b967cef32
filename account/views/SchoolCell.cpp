/*
 * Shows a school's name and its location on one row, sharing the width between them. setUp creates
 * both labels with provisional frames, and configWithModel sets both frames again for each school,
 * so a reused cell keeps no width from its previous one.
 */
#include "account/views/SchoolCell.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr double kRowHeight = 44;

ui::Font rowFont() {
    return ui::Font::systemFontOfSize(FormMetrics::isLargeScreen() ? 15 : 12);
}

double schoolCellScreenWidth() {
    return ui::Screen::mainScreen().bounds().size.width;
}

}  // namespace

void SchoolCell::setUp() {
    TableViewCell::setUp();
    locationLabel_ = ui::Label::create({schoolCellScreenWidth() - 10 - 200, 0, 200, kRowHeight});
    locationLabel_->setTextAlignment(ui::TextAlignment::Right);
    locationLabel_->setBackgroundColor(ui::Color::clearColor());
    locationLabel_->setTextColor(UIColorHex::colorWithHexString("333333"));
    locationLabel_->setFont(rowFont());
    contentView()->addSubview(locationLabel_);
    schoolLabel_ = ui::Label::create({15, 0, schoolCellScreenWidth() - 210, kRowHeight});
    schoolLabel_->setTextColor(UIColorHex::colorWithHexString("333333"));
    schoolLabel_->setFont(rowFont());
    contentView()->addSubview(schoolLabel_);
}

void SchoolCell::configWithModel(const ModelSchool& school) {
    schoolLabel_->setText(school.schoolName);
    const std::string location = school.provinceName + " > " + school.cityName + " > " + school.countryName;
    locationLabel_->setText(location);
    const double width = widthForString(location);
    locationLabel_->setFrame({schoolCellScreenWidth() - 10 - width, 0, width, kRowHeight});
    auto frame = schoolLabel_->frame();
    // The name starts at 15, so taking off 20 leaves a gap of 5. On a screen 320 wide, a location
    // 120 wide starts at 190 and the name runs from 15 to 185.
    frame.size.width = locationLabel_->frame().minX() - 20;
    schoolLabel_->setFrame(frame);
}

double SchoolCell::widthForString(const std::string& text) {
    // The huge width keeps the text from wrapping, and rowFont is also the labels' font, so the
    // measure fits what is drawn.
    return rowFont().boundingSizeWithSize(text, {1e9, kRowHeight}).width;
}

}  // namespace parlivo
