/*
 * Draws the slice and then the text over it. Progress is read once per draw, so both show the same
 * value.
 */
#include "download/views/ClearWedgeProgressView.h"

#include <algorithm>

#include "download/views/ProgressFigure.h"

namespace parlivo {

ClearWedgeProgressView::ClearWedgeProgressView(const ui::Rect& frame) : ProgressDrawView(frame) {
    setBackgroundColor(ui::Color::clearColor());
}

void ClearWedgeProgressView::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    const double value = progress();
    context.saveState();
    context.setLineWidth(1);
    context.setFillColor(ProgressFigure::progressColor());
    // Leaves a 10-point margin on the shorter side: a 100 by 80 rect gives min(50, 40) - 10 = 30.
    // Both sides must exceed 20 points for a positive radius.
    const double radius = std::min(rect.width() / 2, rect.height() / 2) - 10;
    context.fillPath(ProgressFigure::sector({rect.width() / 2, rect.height() / 2}, radius, value));

    const ui::Size size = frame().size;
    ui::TextAttributes attributes;
    // The font is 18% of the shorter side, so 18 points for a 100-point view.
    attributes.font = ui::Font::systemFontOfSize(std::min(size.width, size.height) / 100 * 18);
    attributes.foregroundColor = ui::Color::blackColor();
    setCenterProgressText_withAttributes(context, ProgressFigure::centerText(value), attributes);
    context.restoreState();
}

}  // namespace parlivo
