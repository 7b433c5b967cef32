#pragma once

#include <optional>

#include "platform/ui/Control.h"

namespace parlivo::ui {

// A row of dots, one per page, the current one marked. A tap on the right half of the control
// moves to the next page, on the left half to the previous one, and sends ValueChanged.
class PageControl : public Control {
  public:
    explicit PageControl(const Rect& frame = {});
    static std::shared_ptr<PageControl> create(const Rect& frame = {}) { return make<PageControl>(frame); }
    std::string kindName() const override { return "PageControl"; }
    void describe(ViewDescription& description) const override;

    int numberOfPages() const { return numberOfPages_; }
    // Not below 0; the current page is kept within the pages.
    void setNumberOfPages(int pages);
    int currentPage() const { return currentPage_; }
    // Clamped to 0 … numberOfPages − 1.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }
    const std::optional<Color>& pageIndicatorTintColor() const { return pageIndicatorTintColor_; }
    void setPageIndicatorTintColor(std::optional<Color> color) { pageIndicatorTintColor_ = std::move(color); }
    const std::optional<Color>& currentPageIndicatorTintColor() const {
        return currentPageIndicatorTintColor_;
    }
    void setCurrentPageIndicatorTintColor(std::optional<Color> color) {
        currentPageIndicatorTintColor_ = std::move(color);
    }

    // 16 points per dot, 37 points high.
    Size sizeForNumberOfPages(int pages) const;
    Size sizeThatFits(Size size) const override;
    void drawRect(GraphicsContext& context, const Rect& rect) override;

  protected:
    void touchEndedInside(const Touch& touch) override;

  private:
    int numberOfPages_ = 0;
    int currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    std::optional<Color> pageIndicatorTintColor_;
    std::optional<Color> currentPageIndicatorTintColor_;
};

}  // namespace parlivo::ui
