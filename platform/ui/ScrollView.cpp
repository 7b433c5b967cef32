/*
 * Scrolls by moving the origin of the view's own bounds, and reports each move to the offset
 * observers, the subclass hook and the delegate, in that order. Drags, zooms and scrolls to a
 * rectangle go through setContentOffset, which does not clamp, so they work out the allowed range
 * beforehand. A drag or a pinch runs from its first callback to its last inside one call, so the
 * dragging, decelerating and zooming flags are set only during that call.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MainLoop.h"
#include "platform/core/Text.h"

namespace parlivo::ui {

namespace {

// The page one step from `start` in the direction of `moved`, as an offset.
double pagedAxis(double start, double moved, double page, double minimum, double maximum) {
    // An axis that did not move keeps its offset instead of turning a page, and an empty page
    // would make the division below meaningless; both are just brought into range.
    if (page <= 0 || moved == start) {
        return std::clamp(moved, minimum, maximum);
    }
    // The distance does not count, only the direction: with pages of 320, a drag from 320 to 330
    // starts on page 1 and aims at page 2, so it settles at 640, or at the maximum if that is
    // less.
    const double startPage = std::round(start / page);
    const double target = moved > start ? startPage + 1 : startPage - 1;
    return std::clamp(target * page, minimum, maximum);
}

}  // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
}

void ScrollView::setContentSize(Size size) {
    if (contentSize_ != size) {
        contentSize_ = size;
        setNeedsLayout();
        // The loop runs over a copy, so an observer may add another without invalidating it; the
        // added one hears the next change.
        const auto observers = contentSizeObservers_;
        for (const auto& [owner, observer] : observers) {
            if (!owner.expired()) {
                observer(*this);
            }
        }
    }
}

void ScrollView::addContentSizeObserver(std::weak_ptr<const void> owner,
                                        std::function<void(ScrollView&)> observer) {
    contentSizeObservers_.emplace_back(std::move(owner), std::move(observer));
}

void ScrollView::addContentOffsetObserver(const void* key,
                                          std::function<void(ScrollView&, Point oldOffset)> observer) {
    contentOffsetObservers_.emplace_back(key, std::move(observer));
}

// Removes every entry under the key, so observers that share a key go together.
void ScrollView::removeContentOffsetObserver(const void* key) {
    std::erase_if(contentOffsetObservers_, [key](const auto& entry) { return entry.first == key; });
}

void ScrollView::setContentOffset(Point offset) {
    const auto oldOffset = contentOffset();
    if (offset == oldOffset) {
        return;
    }
    // The bounds change before anyone is told, so observers read the new offset from the view and
    // get the old one as an argument.
    setBounds({offset, bounds().size});
    const auto observers = contentOffsetObservers_;
    for (const auto& [key, observer] : observers) {
        observer(*this, oldOffset);
    }
    notifyDidScroll();
}

void ScrollView::setContentOffset_animated(Point offset, bool animated) {
    // Compared before the offset is set, since afterwards the two would be equal.
    const bool moves = offset != contentOffset();
    setContentOffset(offset);
    if (!animated || !moves) {
        return;
    }
    // The task holds the view weakly, so a pending one does not keep it alive, and it looks the
    // delegate up when it runs, so one set in the meantime gets the call.
    MainLoop::main().post([weakSelf = std::weak_ptr<ScrollView>(sharedAs<ScrollView>())] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        if (const auto delegate = self->delegate()) {
            delegate->scrollViewDidEndScrollingAnimation(*self);
        }
    });
}

void ScrollView::setContentInset(const EdgeInsets& insets) {
    contentInset_ = insets;
    setNeedsLayout();
}

Point ScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

// Content 1000 high in a view 568 high with a top inset of 64 scrolls from -64 to 432. Content 300
// high would give -268, so the minimum is taken and the range shrinks to one point. The maximum is
// therefore never below the minimum, which std::clamp requires in clampedOffset and pagedAxis.
Point ScrollView::maximumContentOffset() const {
    const Point minimum = minimumContentOffset();
    const Size size = bounds().size;
    return {std::max(minimum.x, contentSize_.width + contentInset_.right - size.width),
            std::max(minimum.y, contentSize_.height + contentInset_.bottom - size.height)};
}

Point ScrollView::clampedOffset(Point offset) const {
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

void ScrollView::scrollRectToVisible_animated(const Rect& rect, bool animated) {
    const Size size = bounds().size;
    Point offset = contentOffset();
    const Rect r = rect.standardized();
    // A rectangle that starts before the visible part, or is too large for it, is aligned at its
    // leading edge; one that ends beyond it is aligned at its trailing edge. In a view 320 wide at
    // offset 0, a rectangle from 300 to 400 moves the offset to 80.
    if (r.minX() < offset.x || r.width() > size.width) {
        offset.x = r.minX();
    } else if (r.maxX() > offset.x + size.width) {
        offset.x = r.maxX() - size.width;
    }
    if (r.minY() < offset.y || r.height() > size.height) {
        offset.y = r.minY();
    } else if (r.maxY() > offset.y + size.height) {
        offset.y = r.maxY() - size.height;
    }
    setContentOffset_animated(clampedOffset(offset), animated);
}

void ScrollView::notifyDidScroll() {
    // A callback may drop the last outside reference to the view, so this one keeps it alive until
    // the delegate has been told.
    const auto keepAlive = sharedAs<ScrollView>();
    didChangeContentOffset();
    if (const auto owner = delegate()) {
        owner->scrollViewDidScroll(*this);
    }
}

bool ScrollView::canScrollHorizontally() const {
    return scrollEnabled_ && (maximumContentOffset().x > minimumContentOffset().x || alwaysBounceHorizontal_);
}

bool ScrollView::canScrollVertically() const {
    return scrollEnabled_ && (maximumContentOffset().y > minimumContentOffset().y || alwaysBounceVertical_);
}

Point ScrollView::pagedOffset(Point released, Point start) const {
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    const Size page = bounds().size;
    return {pagedAxis(start.x, released.x, page.width, minimum.x, maximum.x),
            pagedAxis(start.y, released.y, page.height, minimum.y, maximum.y)};
}

bool ScrollView::scrollBy(Point delta) {
    if (!scrollEnabled_) {
        return false;
    }
    const auto keepAlive = sharedAs<ScrollView>();
    const Point start = contentOffset();
    // Along an axis where it always bounces, the view follows the finger past its edges while
    // the finger is down (a pull to refresh reads that offset) and springs back once lifted.
    const Point clamped = clampedOffset(start + delta);
    // On an axis that always bounces, a drag of -50 from offset 0 shows -50 while dragging and
    // then settles at 0. The callbacks for both phases run, yet the answer is false, because the
    // offset ends where it began.
    Point dragged{alwaysBounceHorizontal_ ? start.x + delta.x : clamped.x,
                  alwaysBounceVertical_ ? start.y + delta.y : clamped.y};
    // An axis that cannot scroll stays at its start during the drag, even if that offset was set
    // outside the range.
    if (!canScrollHorizontally()) {
        dragged.x = start.x;
    }
    if (!canScrollVertically()) {
        dragged.y = start.y;
    }
    const Point target = clampedOffset(dragged);
    dragging_ = true;
    // The delegate is looked up again before each callback, because an earlier one may have
    // replaced or released it.
    if (const auto owner = delegate()) {
        owner->scrollViewWillBeginDragging(*this);
    }
    setContentOffset(dragged);
    dragging_ = false;
    const bool decelerate = dragged != start;
    if (const auto owner = delegate()) {
        owner->scrollViewDidEndDragging_willDecelerate(*this, decelerate);
    }
    if (decelerate) {
        decelerating_ = true;
        if (const auto owner = delegate()) {
            owner->scrollViewWillBeginDecelerating(*this);
        }
        setContentOffset(pagingEnabled_ ? pagedOffset(target, start) : target);
        decelerating_ = false;
        if (const auto owner = delegate()) {
            owner->scrollViewDidEndDecelerating(*this);
        }
    }
    return contentOffset() != start;
}

void ScrollView::setZoomScale(double scale) {
    // The lower limit is never taken above the upper one, as std::clamp needs: a minimum of 2 with
    // a maximum of 1 gives a scale of 1.
    const double clamped =
        std::clamp(scale, std::min(minimumZoomScale_, maximumZoomScale_), maximumZoomScale_);
    // The scale it has already is no zoom: the delegate is neither asked for its view nor told.
    if (clamped == zoomScale_) {
        return;
    }
    const auto owner = delegate();
    const auto zoomed = owner ? owner->viewForZoomingInScrollView(*this) : nullptr;
    // With no view to zoom, the scale is only stored; the content and the offset stay as they are.
    if (!zoomed) {
        zoomScale_ = clamped;
        return;
    }
    const auto keepAlive = sharedAs<ScrollView>();
    zoomScale_ = clamped;
    zoomed->setTransform(AffineTransform::makeScale(clamped, clamped));
    // The size comes from the view's bounds, not from the content size, so repeated zooms do not
    // multiply up. A view of 320 × 480 at scale 2 gets its centre at 320, 480 and a content of 640
    // × 960.
    const Size size = zoomed->bounds().size;
    const Size scaled{size.width * clamped, size.height * clamped};
    zoomed->setCenter({scaled.width / 2, scaled.height / 2});
    contentSize_ = scaled;
    // Zooming out can leave the old offset beyond the smaller content, so it is brought back into
    // range.
    setContentOffset(clampedOffset(contentOffset()));
    owner->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale_animated(double scale, bool animated) {
    (void)animated;
    setZoomScale(scale);
}

bool ScrollView::pinchBy(double scale) {
    const auto owner = delegate();
    const auto zoomed = owner ? owner->viewForZoomingInScrollView(*this) : nullptr;
    if (!zoomed || scale <= 0) {
        return false;
    }
    const auto keepAlive = sharedAs<ScrollView>();
    // The answer compares scales, so a pinch outwards at the maximum still sends the begin and end
    // callbacks but returns false.
    const double before = zoomScale_;
    owner->scrollViewWillBeginZooming_withView(*this, zoomed.get());
    zooming_ = true;
    setZoomScale(zoomScale_ * scale);
    zooming_ = false;
    owner->scrollViewDidEndZooming_withView_atScale(*this, zoomed.get(), zoomScale_);
    return zoomScale_ != before;
}

int ScrollView::currentHorizontalPage() const {
    const double width = bounds().size.width;
    // Rounds to the nearest page: in a view 320 wide, offset 150 is page 0 and offset 170 is page
    // 1. A view without width answers 0 instead of dividing by zero.
    return width > 0 ? static_cast<int>(std::lround(contentOffset().x / width)) : 0;
}

int ScrollView::currentVerticalPage() const {
    const double height = bounds().size.height;
    return height > 0 ? static_cast<int>(std::lround(contentOffset().y / height)) : 0;
}

// The offset only once scrolled, so screens at rest read the same: a scroll view rests at the
// origin, or at the corner of its inset (below the bars, where the bars' room was added).
void ScrollView::describe(ViewDescription& description) const {
    View::describe(description);
    const Point offset = contentOffset();
    if (offset != Point{0, 0} && offset != minimumContentOffset()) {
        description.states.push_back(text::format("offset=%g,%g", offset.x, offset.y));
    }
}

}  // namespace parlivo::ui
