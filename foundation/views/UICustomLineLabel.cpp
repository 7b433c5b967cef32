/*
 * Draws the label's text through the base class, then fills a thin bar over it. The bar's x
 * follows the text alignment and its y the line type, both worked out again at each drawing. The
 * setters only store a value and ask for a redraw.
 */
#include "foundation/views/UICustomLineLabel.h"

namespace parlivo {

void UICustomLineLabel::setLineType(std::int32_t type) {
    lineType_ = type;
    setNeedsDisplay();
}

void UICustomLineLabel::setLineColor(std::optional<ui::Color> color) {
    lineColor_ = std::move(color);
    setNeedsDisplay();
}

void UICustomLineLabel::drawTextInRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    Label::drawTextInRect(context, rect);

    const double textWidth = font().sizeOfText(text()).width;
    double x = 0;
    switch (textAlignment()) {
        case ui::TextAlignment::Right:
            // With a rect 100 wide and text 60 wide, x is 40 here and 20 when centred; text 150
            // wide gives -50, so the bar starts left of the rect.
            x = rect.width() - textWidth;
            break;
        case ui::TextAlignment::Center:
            x = (rect.width() - textWidth) / 2;
            break;
        default:
            break;
    }

    double y = 0;
    switch (lineType_) {
        case LineTypeNone:
            return;
        case LineTypeUp:
            y = 2;
            break;
        case LineTypeMiddle:
            y = rect.height() / 2;
            break;
        case LineTypeDown:
            y = rect.height() - 2;
            break;
        default:
            break;
    }

    // Only an RGB colour is read; otherwise the fill the text drawing left is used.
    if (lineColor_ && lineColor_->numberOfComponents() == 4) {
        context.setFillColor(lineColor_->colorWithAlphaComponent(1));
    }
    context.fillRect({x, y, textWidth, 1});
}

}  // namespace parlivo
