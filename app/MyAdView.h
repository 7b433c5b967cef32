#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Timer.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace parlivo {

class MyAdViewDelegate {
  public:
    virtual ~MyAdViewDelegate() = default;
    // The index of the tapped image in the list the view was drawn with.
    virtual void myAdViewTappedAtIndex(std::int64_t index) = 0;
};

// The advert carousel of the main page: one image per page, endless both ways, advancing by
// itself. For n images the scroll view has n + 2 pages: a copy of the last image, the images,
// a copy of the first, so that a swipe past either end lands on a matching picture before the
// view jumps to the real page. An image is a web address (anything containing "http") or the
// name of an application image.
//
// The delegate is held weakly, and the timer stops with the view, so a page replaced by a tab
// reset does not live on through its carousel.
class MyAdView : public ui::View, public ui::ScrollViewDelegate {
  public:
    explicit MyAdView(const ui::Rect& frame = {}) : ui::View(frame) {}
    ~MyAdView() override;
    std::string kindName() const override { return "MyAdView"; }
    void setUp() override;

    // Builds the pages and starts the timer of `seconds`; once per view. The names are not
    // shown. An empty list draws nothing and starts no timer.
    void drawAdViewWithNameArray_urlArray_animationDurtion(const std::vector<std::string>& names,
                                                           const std::vector<std::string>& urls,
                                                           double seconds);
    static bool imgIsOnline(const std::string& text);

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void timerActins();
    void turnPage();
    void imagePressed(ui::GestureRecognizer& recognizer);

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    std::int64_t numberOfImages() const { return numberOfImages_; }
    const std::shared_ptr<Timer>& timer() const { return timer_; }
    std::shared_ptr<MyAdViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MyAdViewDelegate> delegate) { delegate_ = std::move(delegate); }

  private:
    // The page an offset shows: floor((x − w / (n + 2)) / w) + 1.
    std::int64_t pageOfOffset() const;
    void showPage(std::int64_t page);
    void addImagePage(std::int64_t page, const std::string& image, std::optional<std::int64_t> index);

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::int64_t numberOfImages_ = 0;
    std::shared_ptr<Timer> timer_;
    std::weak_ptr<MyAdViewDelegate> delegate_;
};

}  // namespace parlivo
