/*
 * Turns a pair of phone and tablet sizes into one size for a given screen. The pixel mode decides
 * the device kind once, at construction; that choice then selects the value and the reference
 * size, while the screen's size in points gives the scale.
 */
#include "foundation/views/FormMetrics.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace parlivo {

FormMetrics::FormMetrics()
    : FormMetrics(ui::Screen::mainScreen().bounds().size, ui::Screen::mainScreen().currentModeSize()) {}

FormMetrics::FormMetrics(ui::Size screen, ui::Size modeSize)
    : screen_(screen), tablet_(isTabletMode(modeSize)) {}

bool FormMetrics::isTabletMode(ui::Size mode) {
    return (mode.width == 768 && mode.height == 1024) || (mode.width == 1536 && mode.height == 2048);
}

bool FormMetrics::isTablet() {
    return isTabletMode(ui::Screen::mainScreen().currentModeSize());
}

bool FormMetrics::isLargeScreen() {
    // Tests points, where isTablet tests the mode's pixels, so the two can disagree.
    return ui::Screen::mainScreen().bounds().size.height >= 1024;
}

double FormMetrics::x(double phone, double tablet) const {
    return tablet_ ? tablet * screen_.width / 768 : phone * screen_.width / 320;
}

double FormMetrics::y(double phone, double tablet) const {
    // On a phone 852 points high, 10 becomes 10 * 852 / 568 = 15.
    return tablet_ ? tablet * screen_.height / 1024 : phone * screen_.height / 568;
}

ui::Font FormMetrics::font(double phone, double tablet) const {
    return ui::Font::systemFontOfSize(tablet_ ? tablet : phone);
}

ui::Rect FormMetrics::formFrame(double barHeight) const {
    // With a 568-point screen and a 44-point bar the height is 568 − 44 − 20 = 504.
    return {0, 0, screen_.width, screen_.height - barHeight - 20};
}

}  // namespace parlivo

namespace parlivo {

ui::Rect FormMetrics::formFrameFor(const ui::ViewController& screen) {
    const auto navigation = screen.navigationController();
    return FormMetrics().formFrame(navigation ? navigation->navigationBar()->frame().size.height : 44);
}

}  // namespace parlivo
