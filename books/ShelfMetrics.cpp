/*
 * Sizes the three-column book grid in proportion to the main screen's width, with separate
 * proportions for tablet and phone.
 */
#include "books/ShelfMetrics.h"

#include "foundation/views/FormMetrics.h"
#include "platform/ui/Screen.h"

namespace parlivo {

ShelfMetrics ShelfMetrics::current() {
    const auto& screen = ui::Screen::mainScreen();
    const double w = screen.bounds().width();
    const bool tablet = FormMetrics::isTablet();
    // Values are "tablet per 768 points / phone per 320 points" of width.
    const auto scaled = [&](double onTablet, double onPhone) {
        return tablet ? w * onTablet / 768 : w * onPhone / 320;
    };
    const double side = scaled(50, 10);
    const double gap = scaled(85, 15);
    // Three covers share what two insets and two gaps leave: 320 points on a phone give (320 - 20
    // - 30) / 3 = 90, so an item is 90 by 175.
    const double itemWidth = (w - 2 * side - 2 * gap) / 3;
    return {side,
            {itemWidth, 1.5 * itemWidth + scaled(55, 40)},
            scaled(25, 10),
            scaled(25, 10),
            scaled(50, 10),
            scaled(50, 30),
            ui::Font::systemFontOfSize(tablet ? 15 : 9)};
}

}  // namespace parlivo
