#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/ViewDescription.h"

namespace parlivo::ui {

class View;

// Below this alpha a view counts as not shown, to a person and to the driver.
inline constexpr double kInvisibleAlpha = 0.01;

// One view as the screen shows it.
struct VisibleView {
    std::shared_ptr<View> view;
    // Levels below the root (0 for the root).
    int depth = 0;
    // The frame in window coordinates (the box around it when transformed).
    Rect frame;
    ViewDescription description;  // with a "shape …" state per shape layer drawn on the view
};

// What a person can see of the tree under `root`, in drawing order: back to front, a view
// before its subviews, the subviews in order. Left out with everything inside them: hidden
// views, views with alpha below 0.01, and clipping views that are of zero size or entirely
// outside what is shown (the root's frame, narrowed by every clipping ancestor). A view that
// does not clip and shows nothing of itself (zero-sized, or outside) still appears when one
// of its subviews does, so the tree keeps its shape. The caller runs the passes first.
std::vector<VisibleView> visibleViews(View& root);

}  // namespace parlivo::ui
