#pragma once

#include "platform/ui/Geometry.h"

namespace parlivo::ui {

// How a view places content of its own size (an image) in its bounds.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Where content of `contentSize` lands in `bounds` (may extend beyond the bounds for
// ScaleAspectFill and the unscaled modes). Redraw places as ScaleToFill. Content of zero size
// lands as a zero-sized rectangle at the bounds' centre.
Rect rectForContentMode(ContentMode mode, Size contentSize, const Rect& bounds);

// "scaleToFill", "aspectFit", "aspectFill", "center", "top" …: for snapshots.
const char* toString(ContentMode mode);

}  // namespace parlivo::ui
