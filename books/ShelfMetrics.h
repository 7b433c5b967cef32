#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace parlivo {

// The sizes of the bookshelf grid on the main screen, phone or tablet; the catalogue grid shares
// them but for the item height (1.5 × the width, no name below the cover).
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
