/*
 * Tests touches against the button's bounds grown by the margin on all four sides.
 */
#include "messaging/views/KOVAMarginButton.h"

namespace parlivo {

namespace {

constexpr double kKOVAMarginButtonMargin = 20;

}  // namespace

std::shared_ptr<ui::View> KOVAMarginButton::hitTest(ui::Point point) {
    const auto& size = bounds().size;
    // In the button's own coordinates: 24 × 24 bounds give a 64 × 64 area starting at (-20, -20).
    const ui::Rect touchArea{-kKOVAMarginButtonMargin, -kKOVAMarginButtonMargin,
                             size.width + 2 * kKOVAMarginButtonMargin,
                             size.height + 2 * kKOVAMarginButtonMargin};
    return touchArea.contains(point) ? sharedAs<ui::View>() : nullptr;
}

}  // namespace parlivo
