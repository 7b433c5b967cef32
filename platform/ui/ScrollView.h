#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/View.h"

namespace parlivo::ui {

class ScrollView;

// Told about scrolling and zooming. Held weakly; every method is optional.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDragging_willDecelerate(ScrollView& scrollView, bool decelerate) {
        (void)scrollView;
        (void)decelerate;
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) { (void)scrollView; }
    // After setContentOffset_animated with animation (on the next turn of the main loop).
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) { (void)scrollView; }
    // The view that zooms; null (the default) means the scroll view does not zoom.
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView& scrollView) {
        (void)scrollView;
        return nullptr;
    }
    virtual void scrollViewWillBeginZooming_withView(ScrollView& scrollView, View* view) {
        (void)scrollView;
        (void)view;
    }
    virtual void scrollViewDidZoom(ScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndZooming_withView_atScale(ScrollView& scrollView, View* view, double scale) {
        (void)scrollView;
        (void)view;
        (void)scale;
    }
    virtual bool scrollViewShouldScrollToTop(ScrollView& scrollView) {
        (void)scrollView;
        return true;
    }
};

// A view whose content is larger than itself. The content offset is the bounds' origin: the
// point of the content shown at the top-left corner. The content inset adds room around the
// content, so offsets run from (−left, −top) to (contentWidth + right − width,
// contentHeight + bottom − height) (never below the minimum).
//
// There is no momentum: a drag (scrollBy, or a swipe through TouchDispatch) moves the offset
// by the distance while the finger is down (past the range along an axis where the view always
// bounces, clamped to it otherwise), and then settles within the range (so no bouncing is left
// over).
// Every drag counts as a flick: with paging, it settles on the next page (a multiple of the
// bounds' size) in the direction it moved, one page at most, within the allowed offsets.
class ScrollView : public View {
  public:
    explicit ScrollView(const Rect& frame = {});
    static std::shared_ptr<ScrollView> create(const Rect& frame = {}) { return make<ScrollView>(frame); }
    std::string kindName() const override { return "ScrollView"; }
    void describe(ViewDescription& description) const override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    // Runs `observer` after each change of the content size while `owner` lives (controls that
    // keep to the content's end).
    void addContentSizeObserver(std::weak_ptr<const void> owner, std::function<void(ScrollView&)> observer);
    Point contentOffset() const { return bounds().origin; }
    // Runs `observer` with the old offset after each change of the offset, until removed by
    // its key (key-value observation of the offset).
    void addContentOffsetObserver(const void* key,
                                  std::function<void(ScrollView&, Point oldOffset)> observer);
    void removeContentOffsetObserver(const void* key);
    // Any offset, unclamped (as on the platform); tells the delegate it scrolled when it moved.
    void setContentOffset(Point offset);
    // Animated: the offset is set at once and the delegate's DidEndScrollingAnimation follows
    // on the next turn of the main loop.
    void setContentOffset_animated(Point offset, bool animated);
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    const EdgeInsets& scrollIndicatorInsets() const { return scrollIndicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { scrollIndicatorInsets_ = insets; }

    // The allowed offsets (see above).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Makes the rectangle of the content visible with the least scrolling.
    void scrollRectToVisible_animated(const Rect& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounces) { alwaysBounceVertical_ = bounces; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounces) { alwaysBounceHorizontal_ = bounces; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }
    bool isDirectionalLockEnabled() const { return directionalLockEnabled_; }
    void setDirectionalLockEnabled(bool enabled) { directionalLockEnabled_ = enabled; }
    // While a drag runs (inside scrollBy).
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    // Zoom: the delegate's viewForZoomingInScrollView is scaled by zoomScale (its transform),
    // and the content size follows it. Scales are kept within minimum … maximum (1 … 1). Only
    // a change of scale asks the delegate for that view and tells it of the zoom.
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale);
    void setZoomScale_animated(double scale, bool animated);
    bool isZooming() const { return zooming_; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // A finger drag that moves the content by -delta (delta is how far the offset grows), only
    // along the axes that can scroll: WillBeginDragging, the offset moves (past the edges only
    // along an axis that always bounces) with DidScroll while isDragging, DidEndDragging; when
    // it moved, it decelerates: WillBeginDecelerating, the offset settles within the range (on
    // its page with paging) with DidScroll, DidEndDecelerating. Nothing happens when scrolling
    // is disabled. Answers whether the offset changed.
    bool scrollBy(Point delta);
    // A pinch to `scale` times the current zoom: WillBeginZooming, the zoom (clamped) with
    // DidZoom, DidEndZooming. Nothing without a view for zooming. Answers whether it zoomed.
    bool pinchBy(double scale);
    // Whether a drag along the axis can move the content (scrolling enabled and content
    // larger than the bounds, or bouncing always).
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    // The current page along each axis with paging (offset / bounds size, rounded).
    int currentHorizontalPage() const;
    int currentVerticalPage() const;

  protected:
    // Called (before the delegate) whenever the offset changes; table views lay out their
    // visible rows here.
    virtual void didChangeContentOffset() {}

  private:
    void notifyDidScroll();
    Point clampedOffset(Point offset) const;
    Point pagedOffset(Point released, Point start) const;

    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets scrollIndicatorInsets_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
    bool scrollsToTop_ = true;
    bool directionalLockEnabled_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool zooming_ = false;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    double zoomScale_ = 1;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::vector<std::pair<std::weak_ptr<const void>, std::function<void(ScrollView&)>>> contentSizeObservers_;
    std::vector<std::pair<const void*, std::function<void(ScrollView&, Point)>>> contentOffsetObservers_;
};

}  // namespace parlivo::ui
