/*
 * Builds a scroll view with its background and content size set, the frame being the visible
 * window and the content size the area that scrolls within it.
 */
#include "foundation/views/UIScrollViewCreation.h"

namespace parlivo::UIScrollViewCreation {

std::shared_ptr<ui::ScrollView> creatScrollViewWithFrame_backgroundColor_contentSize(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, ui::Size contentSize) {
    auto scrollView = ui::ScrollView::create(frame);
    scrollView->setBackgroundColor(std::move(backgroundColor));
    scrollView->setContentSize(contentSize);
    return scrollView;
}

}  // namespace parlivo::UIScrollViewCreation
