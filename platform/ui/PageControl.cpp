/*
 * Draws a centred row of dots and turns taps into page steps. Page changes, from code or from a
 * tap, go through setCurrentPage, which keeps the index within the pages. Only a tap that really
 * changes the page sends ValueChanged; setting the page from code sends nothing.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/core/Text.h"
#include "platform/ui/Touch.h"

namespace parlivo::ui {

namespace {

constexpr double kDotSpacing = 16;
constexpr double kDotSide = 7;
constexpr double kHeight = 37;

}  // namespace

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    numberOfPages_ = std::max(pages, 0);
    // Clamps the current page again to the new count: on page index 4 of 5, a change to 3 pages
    // moves it to 2.
    setCurrentPage(currentPage_);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs a
    // range that is not reversed.
    currentPage_ = std::clamp(page, 0, std::max(numberOfPages_ - 1, 0));
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) const {
    return {std::max(pages, 0) * kDotSpacing, kHeight};
}

Size PageControl::sizeThatFits(Size size) const {
    (void)size;
    return sizeForNumberOfPages(numberOfPages_);
}

void PageControl::drawRect(GraphicsContext& context, const Rect& rect) {
    if (hidesForSinglePage_ && numberOfPages_ <= 1) {
        return;
    }
    // Each dot sits in the middle of a 16 point slot. With 3 pages in a rect 100 wide from 0,
    // start is 50 - 24 = 26 and the dots begin at 30.5, 46.5 and 62.5.
    const double start = rect.midX() - numberOfPages_ * kDotSpacing / 2;
    for (int page = 0; page < numberOfPages_; ++page) {
        const bool current = page == currentPage_;
        context.setFillColor(current ? currentPageIndicatorTintColor_.value_or(Color::whiteColor())
                                     : pageIndicatorTintColor_.value_or(Color::colorWithWhite_alpha(1, 0.2)));
        const double x = start + page * kDotSpacing + (kDotSpacing - kDotSide) / 2;
        context.fillPath(Path::ellipseInRect({x, rect.midY() - kDotSide / 2, kDotSide, kDotSide}));
    }
}

void PageControl::touchEndedInside(const Touch& touch) {
    const int before = currentPage_;
    setCurrentPage(touch.locationInView(this).x < bounds().midX() ? currentPage_ - 1 : currentPage_ + 1);
    // On the first or last page the clamp can leave the page as it was, and then no event goes
    // out.
    if (currentPage_ != before) {
        sendActionsForControlEvents(ValueChanged);
    }
}

// The page counted from 1, as a person reads it: "page=2/5".
void PageControl::describe(ViewDescription& description) const {
    Control::describe(description);
    if (numberOfPages_ > 0) {
        description.states.push_back(text::format("page=%d/%d", currentPage_ + 1, numberOfPages_));
    }
}

}  // namespace parlivo::ui
