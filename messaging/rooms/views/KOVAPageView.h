#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace parlivo {

class KOVAPageScrollView;
class KOVAPageView;

class KOVAPageViewDataSource {
  public:
    virtual ~KOVAPageViewDataSource() = default;
    virtual int numberOfPages(KOVAPageView& pageView) = 0;
    // The same view for an index each time: the data source owns the pages.
    virtual std::shared_ptr<ui::View> pageView_viewInPage(KOVAPageView& pageView, int index) = 0;
};

class KOVAPageViewDelegate {
  public:
    virtual ~KOVAPageViewDelegate() = default;
    virtual void pageViewScrollEnd_currentIndex_totolPages(KOVAPageView& pageView, int currentIndex,
                                                           int totolPages) {
        (void)pageView;
        (void)currentIndex;
        (void)totolPages;
    }
    virtual void pageViewDidScroll(KOVAPageView& pageView) { (void)pageView; }
    virtual bool needScrollAnimation() { return false; }
};

// A horizontal paged container: page i fills the rectangle (i × width, 0, width, height) of its
// scroll view's content. Of the pages its data source gives, it keeps at most three loaded:
// the current one and its two neighbours.
class KOVAPageView : public ui::View, public ui::ScrollViewDelegate {
  public:
    using ui::View::View;
    ~KOVAPageView() override;
    std::string kindName() const override { return "KOVAPageView"; }

    const std::shared_ptr<KOVAPageScrollView>& scrollView() const { return scrollView_; }
    void setDataSource(std::weak_ptr<KOVAPageViewDataSource> dataSource) {
        dataSource_ = std::move(dataSource);
    }
    void setPageViewDelegate(std::weak_ptr<KOVAPageViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void reloadData();
    // Shows the page; the same page again does nothing, except page 0, which always reloads.
    void scrollToPage(int index);
    int currentPage() const { return currentPage_; }
    // The loaded view of the page; none out of range or not loaded.
    std::shared_ptr<ui::View> viewAtIndex(int index) const;
    // The value within [min, max]; a max below min counts as min.
    static int pageInBound_min_max(int value, int min, int max);

    void setFrame(const ui::Rect& frame) override;
    void layoutSubviews() override;

    // For an owner that rotates: the page shown before stays shown after.
    void willRotateToInterfaceOrientation_duration(unsigned orientation, double duration);
    void willAnimateRotationToInterfaceOrientation_duration(unsigned orientation, double duration);

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  protected:
    void setUp() override;

  private:
    void setupControls();
    void calculatePageNumbers();
    void reloadPage();
    void loadPagesForCurrentPage(int page);
    void tellScrollEnd();
    int pageCount() const { return static_cast<int>(pages_.size()); }
    ui::Rect pageFrame(int index) const;
    void setContentSizeDetached();
    // The content size and the loaded pages' frames for the current bounds.
    void placePages();

    std::shared_ptr<KOVAPageScrollView> scrollView_;
    std::weak_ptr<KOVAPageViewDataSource> dataSource_;
    std::weak_ptr<KOVAPageViewDelegate> delegate_;
    // One slot per page: its view while loaded, null otherwise.
    std::vector<std::shared_ptr<ui::View>> pages_;
    int currentPage_ = 0;
    int currentPageForRotation_ = 0;
};

}  // namespace parlivo
