/*
 * Turns a progress fraction into the colour, sector path and centre text of a download figure,
 * keeping no state.
 */
#include "download/views/ProgressFigure.h"

#include <numbers>

#include "platform/core/Localization.h"
#include "platform/core/Text.h"

namespace parlivo::ProgressFigure {

ui::Color progressColor() {
    return ui::Color::colorWithRed_green_blue_alpha(0, 1, 0, 0.8);
}

ui::Path sector(ui::Point center, double radius, double progress) {
    constexpr double kTop = -std::numbers::pi / 2;
    ui::Path path;
    path.moveTo(center);
    // A progress of 0.25 ends the arc 0.001 radian past 3 o'clock.
    path.addArc(center, radius, kTop, kTop + 2 * std::numbers::pi * progress + 0.001, true);
    path.close();
    return path;
}

std::string centerText(double progress) {
    if (progress >= 1) {
        return localizedString("解压中");
    }
    // The rounding lets 0.996 read "100%" before completion; the unpacking text needs a full 1.
    return text::format("%.0f%s", progress * 100, "%");
}

}  // namespace parlivo::ProgressFigure
