#include "platform/ui/VisibleViews.h"

#include "platform/ui/View.h"

namespace parlivo::ui {

namespace {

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
