/*
 * Keeps a colour as four doubles between 0 and 1 plus a flag for grey. The named colours go
 * through the two factories, which reach the private constructor along with
 * colorWithAlphaComponent, so clamping happens in that one place. Only hexString turns components
 * into bytes.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Text.h"

namespace parlivo::ui {

namespace {

// NaN is caught first because std::clamp would hand it back, and a colour holding it would not
// equal itself.
double clampUnit(double value) {
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

int byteOf(double component) {
    return static_cast<int>(std::lround(component * 255));
}

}  // namespace

Color::Color(double red, double green, double blue, double alpha, bool grey)
    : red_(clampUnit(red)),
      green_(clampUnit(green)),
      blue_(clampUnit(blue)),
      alpha_(clampUnit(alpha)),
      grey_(grey) {}

Color Color::colorWithRed_green_blue_alpha(double red, double green, double blue, double alpha) {
    return Color(red, green, blue, alpha, false);
}

Color Color::colorWithWhite_alpha(double white, double alpha) {
    return Color(white, white, white, alpha, true);
}

Color Color::clearColor() {
    return colorWithWhite_alpha(0, 0);
}
Color Color::blackColor() {
    return colorWithWhite_alpha(0, 1);
}
Color Color::darkGrayColor() {
    return colorWithWhite_alpha(1.0 / 3, 1);
}
Color Color::grayColor() {
    return colorWithWhite_alpha(0.5, 1);
}
Color Color::lightGrayColor() {
    return colorWithWhite_alpha(2.0 / 3, 1);
}
Color Color::whiteColor() {
    return colorWithWhite_alpha(1, 1);
}
Color Color::redColor() {
    return colorWithRed_green_blue_alpha(1, 0, 0, 1);
}
Color Color::greenColor() {
    return colorWithRed_green_blue_alpha(0, 1, 0, 1);
}
Color Color::blueColor() {
    return colorWithRed_green_blue_alpha(0, 0, 1, 1);
}
Color Color::cyanColor() {
    return colorWithRed_green_blue_alpha(0, 1, 1, 1);
}
Color Color::yellowColor() {
    return colorWithRed_green_blue_alpha(1, 1, 0, 1);
}
Color Color::magentaColor() {
    return colorWithRed_green_blue_alpha(1, 0, 1, 1);
}
Color Color::orangeColor() {
    return colorWithRed_green_blue_alpha(1, 0.5, 0, 1);
}
Color Color::purpleColor() {
    return colorWithRed_green_blue_alpha(0.5, 0, 0.5, 1);
}
Color Color::brownColor() {
    return colorWithRed_green_blue_alpha(0.6, 0.4, 0.2, 1);
}

// Passes the grey flag on, so a grey still reports two components.
Color Color::colorWithAlphaComponent(double alpha) const {
    return Color(red_, green_, blue_, alpha, grey_);
}

// Compares exact doubles, so 0.5 and 128.0 / 255 differ although both print as 80.
bool Color::operator==(const Color& other) const {
    return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_ && alpha_ == other.alpha_;
}

// Opacity is judged on the rounded byte: alpha 0.999 gives 254.745, then 255, and prints six
// digits.
std::string Color::hexString() const {
    if (byteOf(alpha_) == 255) {
        return text::format("#%02X%02X%02X", byteOf(red_), byteOf(green_), byteOf(blue_));
    }
    return text::format("#%02X%02X%02X%02X", byteOf(red_), byteOf(green_), byteOf(blue_), byteOf(alpha_));
}

}  // namespace parlivo::ui
