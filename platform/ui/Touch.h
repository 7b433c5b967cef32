#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

namespace parlivo::ui {

class View;

// One finger on the screen, as the responders receive it. The location is kept in the
// coordinates of the root of the tree it was delivered in (the window).
struct Touch {
    Point locationInWindow;
    int tapCount = 1;
    // The view hit by the touch (the hit-test result).
    std::weak_ptr<View> view;

    // The location in `view`'s own coordinates; in window coordinates for null.
    Point locationInView(const View* view) const;
};

}  // namespace parlivo::ui
