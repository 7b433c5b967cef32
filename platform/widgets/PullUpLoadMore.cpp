/*
 * Keeps a load-more strip at the end of a list's content and accepts an upward pull while the list
 * is at its end and more data may exist. Attaching widens the list's bottom inset and detaching
 * takes the same height back, so the two must stay paired.
 */
#include "platform/widgets/PullUpLoadMore.h"

#include <algorithm>

namespace parlivo {

std::shared_ptr<PullUpLoadMore> PullUpLoadMore::attachTo(const std::shared_ptr<ui::ScrollView>& scrollView,
                                                         RefreshingBlock block) {
    auto control = ui::make<PullUpLoadMore>();
    // The strip lies under the last row, inside the list's scrolling range.
    auto inset = scrollView->contentInset();
    inset.bottom += kHeight;
    scrollView->setContentInset(inset);
    control->attach(scrollView, ui::SwipeGestureRecognizer::Up, std::move(block));
    return control;
}

void PullUpLoadMore::willDetach(ui::ScrollView& scrollView) {
    auto inset = scrollView.contentInset();
    inset.bottom -= kHeight;
    scrollView.setContentInset(inset);
}

void PullUpLoadMore::endRefreshingWithNoMoreData() {
    noMoreData_ = true;
    endRefreshing();
}

void PullUpLoadMore::resetNoMoreData() {
    noMoreData_ = false;
    // A refresh still running is left alone, since ending it here would stop it early.
    if (!isRefreshing()) {
        endRefreshing();
    }
}

bool PullUpLoadMore::canPull(const ui::ScrollView& scrollView) const {
    if (noMoreData_) {
        return false;
    }
    // The strip is in full view: the list cannot scroll further.
    const double end = scrollView.contentSize().height + scrollView.contentInset().bottom;
    // With content 1000 high, a bottom inset of 60 and a view 600 high, the offset must reach 460.
    return scrollView.contentOffset().y + scrollView.bounds().size.height >= end;
}

void PullUpLoadMore::place(const ui::ScrollView& scrollView) {
    const double top = std::max(scrollView.contentSize().height, 0.0);
    setFrame({0, top, scrollView.bounds().size.width, kHeight});
}

}  // namespace parlivo
