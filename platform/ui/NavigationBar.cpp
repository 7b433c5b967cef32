/*
 * Keeps a stack of navigation items and shows the top one's views as subviews. Every change of the
 * list goes through setItems_animated, which links the items to the bar and has refreshContent
 * choose the subviews; frames are set later, when the requested layout runs. Layout takes two
 * passes that must keep their order, because the extension overrides positions and sizes the
 * standard pass has just set. setUp makes the back button, so it has to run before items or a back
 * indicator image are set.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include "platform/core/SingleInstance.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo::ui {

namespace {

// The standard margin at the bar's ends and between bar items.
constexpr double kItemMargin = 8;
// The room the title leaves around itself within the space between the bar items.
constexpr double kTitleAllowance = 86;
// The back button is at least this wide, so that an arrow-only button can be tapped.
constexpr double kBackButtonMinimumWidth = 44;

double rightEdge(const View& view) {
    const Rect frame = view.frame();
    return frame.origin.x + frame.size.width;
}

}  // namespace

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {}

NavigationBarAppearance& NavigationBar::appearance() {
    return *SingleInstance<NavigationBarAppearance>::get();
}

void NavigationBar::setUp() {
    View::setUp();
    const auto& look = appearance();
    if (look.tintColor) {
        setTintColor(look.tintColor);
    }
    barTintColor_ = look.barTintColor;
    if (look.titleTextAttributes) {
        setTitleTextAttributes(*look.titleTextAttributes);
    }
    backButton_ = Button::buttonWithType(Button::Type::System);
    backButton_->setAccessibilityIdentifier("back");
    // The bar owns the button, so the handler holds the bar weakly; a strong pointer would form a
    // cycle that keeps both alive.
    backButton_->addTarget(backButton_, TouchUpInside,
                           [bar = std::weak_ptr(sharedAs<NavigationBar>())](Control&) {
                               if (const auto alive = bar.lock()) {
                                   alive->backButtonTapped();
                               }
                           });
}

// ---- Items ------------------------------------------------------------------------------

void NavigationBar::setItems_animated(std::vector<std::shared_ptr<NavigationItem>> items, bool animated) {
    (void)animated;
    items_ = std::move(items);
    for (const auto& item : items_) {
        item->setBar(sharedAs<NavigationBar>());
    }
    refreshContent();
}

void NavigationBar::pushNavigationItem_animated(std::shared_ptr<NavigationItem> item, bool animated) {
    if (!item) {
        return;
    }
    auto items = items_;
    items.push_back(std::move(item));
    setItems_animated(std::move(items), animated);
}

std::shared_ptr<NavigationItem> NavigationBar::popNavigationItemAnimated(bool animated) {
    if (items_.empty()) {
        return nullptr;
    }
    auto items = items_;
    auto popped = items.back();
    items.pop_back();
    // The popped item is missing from the list passed next, so setItems_animated would not touch
    // its link to the bar; it is cleared here.
    popped->setBar({});
    setItems_animated(std::move(items), animated);
    return popped;
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
    return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

// Only two items affect what is shown: the top one, and the one below it through the back button's
// title. They are compared by address, so an equal copy does not count.
void NavigationBar::itemChanged(const NavigationItem& item) {
    const auto top = topItem();
    const auto back = backItem();
    if (&item == top.get() || &item == back.get()) {
        refreshContent();
    }
}

bool NavigationBar::showsBackButton() const {
    return items_.size() > 1 && !items_.back()->hidesBackButton();
}

std::string NavigationBar::backButtonTitle() const {
    const auto back = backItem();
    if (!back) {
        return {};
    }
    // A back bar item wins even with an empty title, which gives a button without text; "Back"
    // stands in only when the item below has no such bar item and its own title is empty.
    if (const auto& backBarItem = back->backBarButtonItem()) {
        return backBarItem->title();
    }
    const std::string title = back->title();
    return title.empty() ? "Back" : title;
}

void NavigationBar::refreshContent() {
    for (const auto& view : shownViews_) {
        // A view may have been given another parent since it was shown; it is then left where it
        // is now.
        if (view->superview().get() == this) {
            view->removeFromSuperview();
        }
    }
    shownViews_.clear();
    if (const auto top = topItem()) {
        const auto& left = top->leftBarButtonItems();
        // Left items take the back button's place unless the top item says they supplement it.
        // standardLayout later looks for the button in shownViews_ to decide whether to reserve
        // room.
        if (showsBackButton() && (left.empty() || top->leftItemsSupplementBackButton())) {
            shownViews_.push_back(backButton_);
        }
        for (const auto& item : left) {
            shownViews_.push_back(item->barView());
        }
        for (const auto& item : top->rightBarButtonItems()) {
            shownViews_.push_back(item->barView());
        }
        if (top->titleView()) {
            shownViews_.push_back(top->titleView());
        }
    }
    for (const auto& view : shownViews_) {
        addSubview(view);
    }
    setNeedsLayout();
}

void NavigationBar::backButtonTapped() {
    const auto top = topItem();
    if (!top) {
        return;
    }
    // Without a delegate the bar pops by itself. The local top keeps the item alive during the
    // call, in which a delegate may replace the bar's items.
    const auto delegate = delegate_.lock();
    if (!delegate || delegate->navigationBar_shouldPopItem(*this, *top)) {
        popNavigationItemAnimated(true);
    }
}

// ---- Look -------------------------------------------------------------------------------

void NavigationBar::setTitleTextAttributes(TextAttributes attributes) {
    titleTextAttributes_ = std::move(attributes);
    setNeedsLayout();
}

void NavigationBar::setBackIndicatorImage(ImagePtr image) {
    backIndicatorImage_ = std::move(image);
    backButton_->setImage_forState(backIndicatorImage_, ControlStateNormal);
    setNeedsLayout();
}

ImagePtr NavigationBar::backgroundImageForBarMetrics(BarMetrics metrics) const {
    const auto found = backgroundImages_.find(metrics);
    return found == backgroundImages_.end() ? nullptr : found->second;
}

void NavigationBar::setBackgroundImage_forBarMetrics(ImagePtr image, BarMetrics metrics) {
    backgroundImages_[metrics] = std::move(image);
}

void NavigationBar::describe(ViewDescription& description) const {
    View::describe(description);
    if (const auto background = backgroundImageForBarMetrics(BarMetrics::Default);
        background && background->isEmpty()) {
        description.states.push_back("transparent");
    }
}

// ---- Layout -----------------------------------------------------------------------------

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    standardLayout();
    swizzling_layoutSubviews();
}

void NavigationBar::standardLayout() {
    const auto top = topItem();
    if (!top) {
        return;
    }
    backButton_->setTitle_forState(backButtonTitle(), ControlStateNormal);
    const double height = bounds().size.height;
    auto place = [&](View& view, double x) {
        const Size size = view.frame().size;
        view.setFrame({x, (height - size.height) / 2, size.width, size.height});
    };
    auto fitIfPlain = [](const std::shared_ptr<BarButtonItem>& item) {
        if (!item->customView()) {
            item->barView()->sizeToFit();
        }
    };

    // x is the left end of the next free place. A shown back button fitted to 30 is widened to 44,
    // so the first left item starts at 8 + 44 + 8 = 60; without the button it starts at 8.
    double x = kItemMargin;
    if (std::find(shownViews_.begin(), shownViews_.end(), backButton_) != shownViews_.end()) {
        const Size fitted = backButton_->sizeThatFits({});
        backButton_->setFrame({x, 0, std::max(fitted.width, kBackButtonMinimumWidth), height});
        x += backButton_->frame().size.width + kItemMargin;
    }
    for (const auto& item : top->leftBarButtonItems()) {
        fitIfPlain(item);
        const auto view = item->barView();
        place(*view, x);
        x += view->frame().size.width + kItemMargin;
    }
    // Runs inwards from the right end, so the first right item is the outermost. In a bar 320
    // wide, an item 40 wide gets x 312 - 40 = 272, and the next one ends at 264.
    double right = bounds().size.width - kItemMargin;
    for (const auto& item : top->rightBarButtonItems()) {
        fitIfPlain(item);
        const auto view = item->barView();
        right -= view->frame().size.width;
        place(*view, right);
        right -= kItemMargin;
    }
    if (const auto& title = top->titleView()) {
        title->setCenter({bounds().size.width / 2, height / 2});
    }
}

void NavigationBar::swizzling_layoutSubviews() {
    const auto top = topItem();
    if (!top) {
        return;
    }
    // Only x changes; y and size stay as the standard pass left them. The move comes before
    // layoutLabel, which reads this view's right edge when it is the last left item.
    if (const auto left = top->leftBarButtonItem(); left && left->customView()) {
        const Rect frame = left->customView()->frame();
        left->customView()->setFrame({28, frame.origin.y, frame.size.width, frame.size.height});
    }
    const auto& title = top->titleView();
    if (!title) {
        return;
    }
    if (const auto label = std::dynamic_pointer_cast<Label>(title)) {
        if (titleTextAttributes_.font) {
            label->setFont(*titleTextAttributes_.font);
        }
        if (titleTextAttributes_.foregroundColor) {
            label->setTextColor(*titleTextAttributes_.foregroundColor);
        }
    }
    // Fitting restarts from the full content width on every pass, after the font is set.
    // layoutLabel only ever narrows this width, so without it a title once cut could not grow
    // again.
    title->sizeToFit();
    layoutLabel();
}

void NavigationBar::layoutLabel() {
    const auto top = topItem();
    if (!top || !top->titleView()) {
        return;
    }
    const auto& left = top->leftBarButtonItems();
    const auto& right = top->rightBarButtonItems();
    const double leftEdge =
        !left.empty() && left.back()->customView() ? rightEdge(*left.back()->customView()) : 0;
    // A right item without a custom view leaves the bar's width as the limit, rather than a
    // limit of 0 that would give the title a negative width.
    const double rightLimit = !right.empty() && right.front()->customView()
                                  ? rightEdge(*right.front()->customView())
                                  : bounds().size.width;
    const auto& title = top->titleView();
    const Rect fitted = title->frame();
    // With a left custom view ending at 68 and a right one at 312, the limit is 312 - 68 - 86 =
    // 158: a title fitted to 200 is cut to 158, one fitted to 100 keeps 100. A negative room
    // becomes 0.
    const double width = std::clamp(rightLimit - leftEdge - kTitleAllowance, 0.0, fitted.size.width);
    title->setFrame({fitted.origin, {width, fitted.size.height}});
    title->setCenter({bounds().size.width / 2, bounds().size.height / 2});
}

}  // namespace parlivo::ui
