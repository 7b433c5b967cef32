/*
 * Turns a screen size, its pixel mode and the form's height into the frames, insets and font sizes
 * a login form is laid out with. forScreen picks the size class first and then derives later
 * frames from earlier ones, so the order of its statements matters. linkWidth works afterwards on
 * the finished struct, with the unit and measuring height stored in it.
 */
#include "account/views/LoginFormMetrics.h"

#include "foundation/text/UtilMethod.h"
#include "foundation/views/FormMetrics.h"

namespace parlivo {

namespace {

constexpr double kNarrowTitle = 80;
constexpr double kMinimumWidth = 85;
constexpr double kExtraWidth = 5;

bool isMode(ui::Size mode, double width, double height) {
    return mode.width == width && mode.height == height;
}

}  // namespace

LoginFormMetrics LoginFormMetrics::forScreen(ui::Size screen, ui::Size modeSize, double formHeight) {
    LoginFormMetrics metrics;
    metrics.tablet = FormMetrics::isTabletMode(modeSize);
    const bool small = isMode(modeSize, 640, 960);
    const bool tablet = metrics.tablet;
    const double width = screen.width;
    const double h = formHeight;
    // Sizes are written for the reference width of their class.
    const double unit = width / (tablet ? 768.0 : 320.0);
    metrics.unit = unit;
    const auto size = [&](double phone, double pad) { return (tablet ? pad : phone) * unit; };
    const double screenHeight = screen.height;

    // For a form 400 high on a screen 320 wide, the 640 × 960 mode gives a margin of 8 and a box
    // of 312; other modes give 20 and 280, and so a box width of about 220.6.
    const double margin = small ? width * 8 / 320 : h / 20;
    const double box = (small ? h * 4 / 5 : h * 3 / 4) - margin;
    const double boxWidth = box * 512 / 650;
    metrics.pictureBox = {(width - boxWidth) / 2, margin, boxWidth, box};

    const double rowHeight = size(34, 60);
    metrics.rowGap = tablet ? screenHeight * 30 / 1024 : screenHeight * 15 / 568;
    metrics.endGap = tablet ? screenHeight * 10 / 1024 : screenHeight * 5 / 568;
    const double formWidth = boxWidth - size(40, 120);
    metrics.formArea = {metrics.pictureBox.origin.x + size(20, 60), margin + box * 3 / 7, formWidth, 0};

    metrics.nameRow = {0, 0, formWidth, rowHeight};
    metrics.passwordRow = {0, rowHeight + metrics.rowGap, formWidth, rowHeight};
    metrics.rememberButton = {0, metrics.passwordRow.maxY(), formWidth / 2, size(30, 60)};
    metrics.loginButton = {0, metrics.rememberButton.maxY(), formWidth, rowHeight};

    const double iconWidth = size(20, 25);
    const double iconHeight = size(20, 30);
    metrics.icon = {size(6, 15), (rowHeight - iconHeight) / 2, iconWidth, iconHeight};
    const double fieldX = metrics.icon.maxX() + size(8, 15);
    // Taking off more than the icon's end leaves the same gap after the field as before it: on a
    // phone at unit 1 the field starts at 34 and stops 8 short of the row's end.
    metrics.field = {fieldX, 0, formWidth - metrics.icon.maxX() - size(16, 30), rowHeight};

    metrics.cornerRadius = size(6, 10);
    const double imageInset = size(5, 15);
    metrics.rememberImageInsets = {imageInset, -10 * unit, imageInset, 0};
    metrics.rememberTitleInsets = {0, -10 * unit, 0, 0};
    metrics.linkHeight = size(30, 40);
    metrics.measuringHeight = size(25, 30);
    metrics.fieldFontSize = tablet ? 18 : 15;
    metrics.loginFontSize = tablet ? 20 : 16;
    return metrics;
}

double LoginFormMetrics::linkWidth(const std::string& title, const ui::Font& font) const {
    const double measured = UtilMethod::getWidthWithHeight_text_font(measuringHeight, title, font);
    // The two branches meet at the threshold: at unit 1 a title measuring 80 gets 85, the same as
    // a narrower one.
    return measured < kNarrowTitle * unit ? kMinimumWidth * unit : measured + kExtraWidth * unit;
}

}  // namespace parlivo
