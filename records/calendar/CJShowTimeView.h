#pragma once

#include <string>

#include "platform/ui/Color.h"

namespace parlivo {

// The picker's record of the chosen day: its year, month and day texts as they came (two
// digits when the screen set the day, none added when a day was tapped) and its lunar caption.
// Nothing of it is shown.
struct CJShowTimeView {
    std::string yearText;
    std::string monthText;
    std::string dayText;
    std::string headerName;
    ui::Color contentColor = ui::Color::clearColor();
    ui::Color contentBackgroundColor = ui::Color::clearColor();

    void setContentColor(const ui::Color& color) { contentColor = color; }
    void setContentBackgroundColor(const ui::Color& color) { contentBackgroundColor = color; }
};

}  // namespace parlivo
