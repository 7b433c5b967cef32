/*
 * Supplies the top-edge side of the shared pull control: its swipe direction, its edge test and
 * its place above the content.
 */
#include "platform/widgets/PullDownRefresh.h"

namespace parlivo {

std::shared_ptr<PullDownRefresh> PullDownRefresh::attachTo(const std::shared_ptr<ui::ScrollView>& scrollView,
                                                           RefreshingBlock block) {
    auto control = ui::make<PullDownRefresh>();
    control->attach(scrollView, ui::SwipeGestureRecognizer::Down, std::move(block));
    return control;
}

bool PullDownRefresh::canPull(const ui::ScrollView& scrollView) const {
    // With a top inset of 64 the list rests at -64; a smaller offset means it is dragged beyond
    // its top.
    return scrollView.contentOffset().y <= -scrollView.contentInset().top;
}

void PullDownRefresh::place(const ui::ScrollView& scrollView) {
    setFrame({0, -kHeight, scrollView.bounds().size.width, kHeight});
}

}  // namespace parlivo
