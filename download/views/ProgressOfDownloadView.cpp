/*
 * Draws the download ring by painting layers over one another: a green sector, a grey disc
 * covering all but its rim, a thin outline and the text on top. The painting order makes the ring,
 * since the sector itself reaches the centre. Each redraw starts from the current progress.
 */
#include "download/views/ProgressOfDownloadView.h"

#include <algorithm>

#include "download/views/ProgressFigure.h"
#include "foundation/views/UIColorHex.h"

namespace parlivo {

ProgressOfDownloadView::ProgressOfDownloadView(const ui::Rect& frame) : ProgressDrawView(frame) {
    setBackgroundColor(ui::Color::clearColor());
    layer().setCornerRadius(5);
    setClipsToBounds(true);
}

void ProgressOfDownloadView::drawRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    const ui::Point center{rect.width() / 2, rect.height() / 2};
    // Half the shorter side less 2 points: a 100 by 100 rect gives a radius of 48, then a disc
    // radius of 45 and an outline 91 across.
    const double radius = std::min(rect.width() / 2, rect.height() / 2) - 2;
    // Read once, because another thread may change the progress while drawing; the sector and the
    // text then agree.
    const double value = progress();

    context.saveState();
    context.setFillColor(ProgressFigure::progressColor());
    context.fillPath(ProgressFigure::sector(center, radius, value));

    // The disc leaves a 3-point arc of the sector; its outline is one point wider across.
    const double discRadius = radius - 3;
    context.setFillColor(UIColorHex::colorWithHex_alpha(0xF0F0F0, 1));
    context.fillPath(ui::Path::ellipseInRect(
        {center.x - discRadius, center.y - discRadius, 2 * discRadius, 2 * discRadius}));
    const double outline = 2 * discRadius + 1;
    context.setStrokeColor(UIColorHex::colorSeparateLine());
    context.setLineWidth(1);
    context.strokePath(
        ui::Path::ellipseInRect({center.x - outline / 2, center.y - outline / 2, outline, outline}));

    const ui::Size size = frame().size;
    ui::TextAttributes attributes;
    // The font is a fifth of the frame's shorter side, so 60 points give a 12-point font.
    attributes.font = ui::Font::boldSystemFontOfSize(std::min(size.width, size.height) / 100 * 20);
    attributes.foregroundColor = ui::Color::lightGrayColor();
    setCenterProgressText_withAttributes(context, ProgressFigure::centerText(value), attributes);
    context.restoreState();
}

}  // namespace parlivo
