#include "platform/ui/VisibleViews.h"

#include "platform/core/Text.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

namespace {

// "shape", with "end=0.4" while only part of it is stroked and "z=99" when it lies higher.
std::string shapeState(const ShapeLayer& shape) {
    std::string state = "shape";
    if (shape.strokeEnd() < 1) {
        state += text::format(" end=%.3g", shape.strokeEnd());
    }
    if (shape.zPosition() != 0) {
        state += text::format(" z=%g", shape.zPosition());
    }
    return state;
}

// The shape and gradient layers drawn on the view (rings, covers, shadows) as states of the
// view.
void describeShapes(const View& view, ViewDescription& description) {
    for (const auto& layer : view.layer().sublayers()) {
        if (layer->isHidden()) {
            continue;
        }
        if (const auto shape = std::dynamic_pointer_cast<ShapeLayer>(layer)) {
            description.states.push_back(shapeState(*shape));
        } else if (std::dynamic_pointer_cast<GradientLayer>(layer)) {
            description.states.push_back("gradient");
        }
    }
}

void collect(const std::shared_ptr<View>& view, int depth, const Rect& shownArea,
             std::vector<VisibleView>& views) {
    if (view->isHidden() || view->alpha() < kInvisibleAlpha) {
        return;
    }
    const Rect frame = view->convertRect_toView(view->bounds(), nullptr);
    const bool showsItself = frame.intersects(shownArea);
    const bool clips = view->clipsToBounds();
    if (clips && !showsItself) {
        return;  // also covers a clipping view of zero size
    }
    const std::size_t index = views.size();
    VisibleView entry{view, depth, frame, {}};
    view->describe(entry.description);
    describeShapes(*view, entry.description);
    views.push_back(std::move(entry));
    const Rect inside = clips ? shownArea.intersection(frame) : shownArea;
    for (const auto& subview : view->subviews()) {
        collect(subview, depth + 1, inside, views);
    }
    if (!showsItself && views.size() == index + 1) {
        views.pop_back();
    }
}

}  // namespace

std::vector<VisibleView> visibleViews(View& root) {
    std::vector<VisibleView> views;
    const auto shared = root.sharedAs<View>();
    if (shared) {
        collect(shared, 0, root.convertRect_toView(root.bounds(), nullptr), views);
    }
    return views;
}

}  // namespace parlivo::ui
