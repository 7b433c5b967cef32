#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace parlivo {

// What the rounded-corner factories share: clipping to the bounds, then the layer's corner
// radius, border width and border colour.
void applyRoundedBorder(ui::View& view, double cornerRadius, double borderWidth,
                        const ui::Color& borderColor);

}  // namespace parlivo
