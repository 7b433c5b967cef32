#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace parlivo {

// Where the login forms put their parts, in proportion to the screen. Two size classes: the
// tablet sizes for screens whose mode is 768 × 1024 or 1536 × 2048 pixels, the phone sizes
// for every other screen; a 640 × 960 screen also has its own top margin and picture box.
struct LoginFormMetrics {
    // `screen` in points, `modeSize` in pixels, `formHeight` the form view's height.
    static LoginFormMetrics forScreen(ui::Size screen, ui::Size modeSize, double formHeight);

    bool tablet = false;
    double unit = 1;      // the screen width over the reference width of its class
    ui::Rect pictureBox;  // in the form view
    ui::Rect formArea;    // in the form view; the rows below are inside it
    ui::Rect nameRow;
    ui::Rect passwordRow;
    ui::Rect rememberButton;
    ui::Rect loginButton;  // under the remember button
    // Inside each row.
    ui::Rect icon;
    ui::Rect field;
    double cornerRadius = 0;
    ui::EdgeInsets rememberImageInsets;
    ui::EdgeInsets rememberTitleInsets;
    double rowGap = 0;
    double endGap = 0;
    double linkHeight = 0;
    double measuringHeight = 0;
    double fieldFontSize = 0;
    double loginFontSize = 0;

    // The width of a link of that title in `font`: its measured width plus the extra width, or
    // the minimum width for a narrow title.
    double linkWidth(const std::string& title, const ui::Font& font) const;
    // The form area's height once the last part ends at `lastBottom`.
    double formHeightEndingAt(double lastBottom) const { return lastBottom + endGap; }
};

}  // namespace parlivo
