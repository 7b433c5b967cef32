#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace parlivo {

// The bookshelf grid's sizes on the main screen, phone or tablet.
struct ShelfMetrics {
    double sideInset;
    ui::Size item;
    double lineSpacing;
    double headerHeight;
    double footerHeight;
    double missingMark;
    ui::Font nameFont;

    static ShelfMetrics current();
};

}  // namespace parlivo
