/*
 * Places a label's text vertically by changing only the y of the rectangle that the base label
 * computes. Setting the alignment requests a redraw, and drawing passes the moved rectangle on to
 * the base label.
 */
#include "foundation/views/MyVerticalLable.h"

namespace parlivo {

void MyVerticalLable::setVerticalAlignment(std::int32_t alignment) {
    verticalAlignment_ = alignment;
    setNeedsDisplay();
}

ui::Rect MyVerticalLable::textRectForBounds_limitedToNumberOfLines(const ui::Rect& bounds,
                                                                   int numberOfLines) const {
    ui::Rect rect = Label::textRectForBounds_limitedToNumberOfLines(bounds, numberOfLines);
    switch (verticalAlignment_) {
        case VerticalAlignmentTop:
            rect.origin.y = bounds.origin.y;
            break;
        case VerticalAlignmentBottom:
            rect.origin.y = bounds.origin.y + bounds.size.height - rect.size.height;
            break;
        default:
            // For bounds 100 high and text 40 high, the text starts (100 − 40) / 2 = 30 below the
            // top.
            rect.origin.y = bounds.origin.y + (bounds.size.height - rect.size.height) / 2;
            break;
    }
    return rect;
}

void MyVerticalLable::drawTextInRect(ui::GraphicsContext& context, const ui::Rect& rect) {
    Label::drawTextInRect(context, textRectForBounds_limitedToNumberOfLines(rect, numberOfLines()));
}

}  // namespace parlivo
