/*
 * Lays pages side by side in a paging scroll view and loads views only around the current one.
 * reloadData drops the loaded pages, asks for the count, brings the current index into range,
 * loads and reports; the next layout moves the scroll position. Scrolling works the other way: the
 * offset gives the page, and a new page shifts the loaded window. currentPage_ links the two
 * paths. Scroll events arrive through the scroll view's delegate, which is taken off while the
 * content is resized in a reload and during a rotation.
 */
#include "messaging/rooms/views/KOVAPageView.h"

#include <algorithm>
#include <cmath>

#include "messaging/rooms/views/KOVAPageScrollView.h"

namespace parlivo {

KOVAPageView::~KOVAPageView() {
    if (scrollView_) {
        // The scroll view may outlive this view if someone kept the pointer from scrollView(), so
        // the link back is cut here.
        scrollView_->setDelegate({});
    }
}

void KOVAPageView::setUp() {
    ui::View::setUp();
    setupControls();
}

void KOVAPageView::setupControls() {
    if (scrollView_) {
        return;
    }
    scrollView_ = ui::make<KOVAPageScrollView>(ui::Rect{{0, 0}, bounds().size});
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setDelegate(sharedAs<KOVAPageView>());
    addSubview(scrollView_);
}

void KOVAPageView::reloadData() {
    calculatePageNumbers();
    reloadPage();
}

void KOVAPageView::scrollToPage(int index) {
    if (index != 0 && index == currentPage_) {
        return;
    }
    // Taken unchecked, as reloadPage brings it into range: with 3 pages, 7 becomes 2 and -1
    // becomes 0.
    currentPage_ = index;
    reloadData();
}

std::shared_ptr<ui::View> KOVAPageView::viewAtIndex(int index) const {
    if (index < 0 || index >= pageCount()) {
        return nullptr;
    }
    return pages_[static_cast<std::size_t>(index)];
}

int KOVAPageView::pageInBound_min_max(int value, int min, int max) {
    return std::max(min, std::min(value, std::max(min, max)));
}

void KOVAPageView::setFrame(const ui::Rect& frame) {
    // Has to be read before the base call stores the new frame. A change of height alone needs no
    // reload, as layoutSubviews resizes the loaded pages.
    const bool widthChanged = frame.size.width != this->frame().size.width;
    ui::View::setFrame(frame);
    if (widthChanged && scrollView_) {
        reloadData();
    }
}

ui::Rect KOVAPageView::pageFrame(int index) const {
    const auto size = bounds().size;
    return ui::Rect{{index * size.width, 0}, size};
}

void KOVAPageView::setContentSizeDetached() {
    // Setting the size may move the offset; that is no scroll of the user's.
    const auto delegate = scrollView_->delegate();
    scrollView_->setDelegate({});
    scrollView_->setContentSize({pageCount() * bounds().size.width, bounds().size.height});
    scrollView_->setDelegate(delegate);
}

void KOVAPageView::calculatePageNumbers() {
    for (const auto& page : pages_) {
        if (page) {
            page->removeFromSuperview();
        }
    }
    const auto dataSource = dataSource_.lock();
    // Every slot starts null, so the load that follows asks the data source again even if the
    // count is the same. A missing source or a negative count gives no pages.
    pages_.assign(static_cast<std::size_t>(dataSource ? std::max(0, dataSource->numberOfPages(*this)) : 0),
                  nullptr);
    setContentSizeDetached();
}

void KOVAPageView::reloadPage() {
    // The order of the two checks matters: with no pages this one gives -1, and the next lifts it
    // to 0.
    if (currentPage_ >= pageCount()) {
        currentPage_ = pageCount() - 1;
    }
    if (currentPage_ < 0) {
        currentPage_ = 0;
    }
    loadPagesForCurrentPage(currentPage_);
    // Sent on every reload, not just after a scroll; with no pages it reports index 0 of 0.
    tellScrollEnd();
    setNeedsLayout();
}

void KOVAPageView::loadPagesForCurrentPage(int page) {
    const int count = pageCount();
    if (count == 0) {
        return;
    }
    // With 5 pages, page 0 loads 0 and 1, page 2 loads 1 to 3, and page 4 loads 3 and 4. Loaded
    // pages outside that window are released in the loop below.
    const int first = pageInBound_min_max(page - 1, 0, count - 1);
    const int last = pageInBound_min_max(page + 1, 0, count - 1);
    const auto dataSource = dataSource_.lock();
    for (int index = 0; index < count; ++index) {
        auto& slot = pages_[static_cast<std::size_t>(index)];
        if (index >= first && index <= last) {
            if (slot) {
                continue;
            }
            if (!dataSource) {
                return;
            }
            slot = dataSource->pageView_viewInPage(*this, index);
            if (slot) {
                scrollView_->addSubview(slot);
                slot->setFrame(pageFrame(index));
            }
        } else if (slot) {
            slot->removeFromSuperview();
            slot = nullptr;
        }
    }
}

void KOVAPageView::tellScrollEnd() {
    if (const auto delegate = delegate_.lock()) {
        delegate->pageViewScrollEnd_currentIndex_totolPages(*this, currentPage_, pageCount());
    }
}

void KOVAPageView::placePages() {
    scrollView_->setContentSize({pageCount() * bounds().size.width, bounds().size.height});
    for (int index = 0; index < pageCount(); ++index) {
        if (const auto& page = pages_[static_cast<std::size_t>(index)]) {
            page->setFrame(pageFrame(index));
        }
    }
}

void KOVAPageView::layoutSubviews() {
    scrollView_->setFrame(ui::Rect{{0, 0}, bounds().size});
    placePages();
    const auto delegate = delegate_.lock();
    // Here a page picked by scrollToPage comes into view, after placePages has given it its frame.
    // Without a delegate the move is not animated.
    scrollView_->scrollRectToVisible_animated(pageFrame(currentPage_),
                                              delegate && delegate->needScrollAnimation());
}

void KOVAPageView::willRotateToInterfaceOrientation_duration(unsigned orientation, double duration) {
    (void)orientation;
    (void)duration;
    // Keeps offset changes during the turn from reaching scrollViewDidScroll, which would
    // overwrite currentPage_. The delegate returns only in
    // willAnimateRotationToInterfaceOrientation_duration, so the two calls belong together.
    scrollView_->setDelegate({});
    currentPageForRotation_ = currentPage_;
}

void KOVAPageView::willAnimateRotationToInterfaceOrientation_duration(unsigned orientation, double duration) {
    (void)orientation;
    (void)duration;
    placePages();
    // Uses the bounds after the turn: page 2 at a new width of 800 lies at 1600. placePages comes
    // first so that the content is already wide enough.
    scrollView_->setContentOffset({currentPageForRotation_ * bounds().size.width, 0});
    scrollView_->setDelegate(sharedAs<KOVAPageView>());
}

void KOVAPageView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double width = bounds().size.width;
    // Before the first layout there is no width: that is page 0, not a division by zero.
    const int page =
        width > 0 ? static_cast<int>(std::floor(std::fabs(scrollView.contentOffset().x / width))) : 0;
    // The page is rounded down: at a width of 320, an offset of 639 is still page 1 and 640 is
    // page 2. An offset beyond the last page leaves currentPage_ as it is but still reaches the
    // delegate.
    if (page >= 0 && page < pageCount()) {
        if (page == currentPage_) {
            // Movement within the current page ends here, without a call to the delegate.
            return;
        }
        currentPage_ = page;
        loadPagesForCurrentPage(page);
    }
    if (const auto delegate = delegate_.lock()) {
        delegate->pageViewDidScroll(*this);
    }
}

void KOVAPageView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    (void)scrollView;
    // currentPage_ is already up to date, since scrollViewDidScroll followed the offset while the
    // scroll slowed down.
    tellScrollEnd();
}

}  // namespace parlivo
