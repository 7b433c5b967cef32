/*
 * Builds a row of category buttons in a scroll view and moves a thin marker under the chosen one.
 * draw throws the old bar away and makes a new one, while selectedIndex outlives it and decides
 * which button is marked. A tap and an outside call both go through select, which finds a button
 * by its tag.
 */
#include "books/list/CategorySegmentBar.h"

#include <algorithm>

#include "foundation/ConfigGlobal.h"
#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace parlivo {

namespace {

constexpr std::uint32_t kSelectedBlue = 0x2185D5;

}  // namespace

// Scales with the screen width: a phone 320 wide gets 44 and one 640 wide gets 88, while a tablet
// 768 wide gets 66.
double CategorySegmentBar::height() {
    return FormMetrics::isTablet() ? ui::Screen::mainWidth() * 66 / 768 : ui::Screen::mainWidth() * 44 / 320;
}

void CategorySegmentBar::draw(ui::View& host, const std::vector<std::shared_ptr<BookStoreInfo>>& categories,
                              std::function<void(std::int32_t)> tapped) {
    for (const auto& old : {std::static_pointer_cast<ui::View>(viewSegment), viewSegmentSelectedLine}) {
        if (old) {
            old->removeFromSuperview();
        }
    }
    // Cleared before the empty check, so that select finds no bar and just stores its index.
    viewSegment.reset();
    viewSegmentSelectedLine.reset();
    if (categories.empty()) {
        return;
    }
    host.setBackgroundColor(ui::Color::whiteColor());
    host.setUserInteractionEnabled(true);
    const double w = ui::Screen::mainWidth();
    const double h = height();
    viewSegment = ui::ScrollView::create({0, 0, w, h});
    viewSegment->setShowsHorizontalScrollIndicator(false);
    viewSegment->setShowsVerticalScrollIndicator(false);
    viewSegment->setBackgroundColor(ui::Color::clearColor());
    host.addSubview(viewSegment);
    auto baseLine = ui::View::create({0, h - 2, w, 2});
    baseLine->setBackgroundColor(UIColorHex::colorMainBg());
    viewSegment->addSubview(baseLine);

    // The list is not empty here, so this cannot divide by zero. At a width of 320, two categories
    // get 160 each; five get about 106.7 each, and the fourth starts at the right edge.
    const double buttonWidth = w / static_cast<double>(std::min<std::size_t>(categories.size(), 3));
    const ui::Font font = ui::Font::systemFontOfSize(FormMetrics::isLargeScreen() ? 17 : 14);
    // One shared callable serves all the buttons, so state it carries is not copied per button.
    const auto report = std::make_shared<std::function<void(std::int32_t)>>(std::move(tapped));
    for (std::size_t i = 0; i < categories.size(); ++i) {
        auto button = ui::Button::create({buttonWidth * static_cast<double>(i), 0, buttonWidth, h - 2});
        button->setBackgroundColor(ui::Color::clearColor());
        button->setTitle_forState(ConfigGlobal::bookCategoryNameWithStr(categories[i]->category()),
                                  ui::ControlStateNormal);
        button->setTitleColor_forState(UIColorHex::colorFontDark(), ui::ControlStateNormal);
        button->setTitleColor_forState(UIColorHex::colorWithHex_alpha(kSelectedBlue, 1),
                                       ui::ControlStateSelected);
        button->titleLabel()->setFont(font);
        button->setTag(kFirstButtonTag + static_cast<int>(i));
        // The handler is tied to the host but uses a bare pointer to the bar, which is why the bar
        // must live as long as its host.
        button->addTarget(host.weak_from_this(), ui::TouchUpInside, [this, report](ui::Control& sender) {
            // The tag gives the index back: 1002 means index 2. It is marked before the report, so
            // the receiver already sees the new selectedIndex.
            const std::int32_t index = sender.tag() - kFirstButtonTag;
            select(index);
            (*report)(index);
        });
        viewSegment->addSubview(button);
    }
    viewSegmentSelectedLine = ui::View::create({0, h - 2, buttonWidth, 2});
    viewSegmentSelectedLine->setBackgroundColor(UIColorHex::colorWithHex_alpha(kSelectedBlue, 1));
    viewSegment->addSubview(viewSegmentSelectedLine);
    // Comes last because select needs the buttons and the marker. With an index past the list the
    // marker stays under the first button, which is not marked.
    select(selectedIndex);
}

void CategorySegmentBar::select(std::int32_t index) {
    // Stored even without a bar, so the next draw marks it.
    selectedIndex = index;
    if (!viewSegment) {
        return;
    }
    for (const auto& view : viewSegment->subviews()) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(view);
        // Skips the base line and the marker, which are no buttons.
        if (!button || button->tag() < kFirstButtonTag) {
            continue;
        }
        const bool chosen = button->tag() - kFirstButtonTag == index;
        button->setSelected(chosen);
        if (chosen) {
            // The animation holds its own pointer, so a redraw that resets the member does not
            // leave it with a null view.
            const auto line = viewSegmentSelectedLine;
            const double x = button->center().x;
            ui::View::animateWithDuration_animations(0.2, [line, x] {
                line->setCenter({x, line->center().y});
            });
        }
    }
}

}  // namespace parlivo
