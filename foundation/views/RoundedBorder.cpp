/*
 * Sets clipping together with the border, since a corner radius alone would let subviews show past
 * the rounded corners.
 */
#include "foundation/views/RoundedBorder.h"

namespace parlivo {

void applyRoundedBorder(ui::View& view, double cornerRadius, double borderWidth,
                        const ui::Color& borderColor) {
    view.setClipsToBounds(true);
    view.layer().setCornerRadius(cornerRadius);
    view.layer().setBorderWidth(borderWidth);
    view.layer().setBorderColor(borderColor);
}

}  // namespace parlivo
