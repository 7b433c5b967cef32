/*
 * Finds a screen's content scroll view and shifts its insets and offset by the change in covered
 * height since the last call.
 */
#include "platform/ui/ScrollViewInsetAdjustment.h"

#include "platform/ui/ScrollView.h"

namespace parlivo::ui {

namespace {

std::shared_ptr<ScrollView> contentScrollView(View& root) {
    for (auto view = root.sharedAs<View>(); view;
         view = view->subviews().empty() ? nullptr : view->subviews().front()) {
        if (auto scrollView = std::dynamic_pointer_cast<ScrollView>(view)) {
            return scrollView;
        }
    }
    return nullptr;
}

}  // namespace

void ScrollViewInsetAdjustment::apply(View& root, double coveredTop) {
    const auto scrollView = contentScrollView(root);
    if (!scrollView) {
        return;
    }
    // A first call with 64 adds 64, and a later one with 44 on the same scroll view adds -20; a
    // different scroll view gets the full height.
    const double delta = coveredTop - (scrollView == scrollView_.lock() ? appliedTop_ : 0);
    scrollView_ = scrollView;
    appliedTop_ = coveredTop;
    if (delta == 0) {
        return;
    }
    EdgeInsets inset = scrollView->contentInset();
    inset.top += delta;
    scrollView->setContentInset(inset);
    EdgeInsets indicators = scrollView->scrollIndicatorInsets();
    indicators.top += delta;
    scrollView->setScrollIndicatorInsets(indicators);
    const Point offset = scrollView->contentOffset();
    scrollView->setContentOffset({offset.x, offset.y - delta});
}

}  // namespace parlivo::ui
