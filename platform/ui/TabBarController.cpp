/*
 * Keeps a list of child screens, the index of the selected one and a tab bar in agreement, and
 * shows the selected child's view under the bar. Taps arrive from the bar through
 * tabBar_shouldSelectItem and tabBar_didSelectItem, while code calls setSelectedIndex or
 * setSelectedViewController. A change of tab from either side goes through showTab, which moves
 * the index, marks the bar's item, swaps the views in installChildViews and settles whether the
 * bar is hidden. The bar exists from construction, but it joins the view and gets its delegate
 * only in loadView.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

TabBarController::TabBarController() {
    const Size screen = Screen::mainScreen().bounds().size;
    // A starting frame from the screen's size, such as y = 618 on a screen 667 high; loadView sets
    // it again from the real view.
    tabBar_ = TabBar::create({0, screen.height - TabBar::kHeight, screen.width, TabBar::kHeight});
    tabBar_->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> viewControllers) {
    // Held to the end, because the parent and appearance calls below run code of other screens
    // that may let go of this controller.
    const auto keepAlive = sharedAs<TabBarController>();
    const auto previous = selectedViewController();
    std::vector<std::shared_ptr<ViewController>> tabs;
    for (auto& controller : viewControllers) {
        // This controller is dropped too if it is listed, as it cannot be its own child.
        if (controller && controller.get() != this &&
            std::find(tabs.begin(), tabs.end(), controller) == tabs.end()) {
            tabs.push_back(std::move(controller));
        }
    }
    const auto leaving = tabs_;
    for (const auto& controller : tabs) {
        // Screens that were already tabs keep their parent and get no second round of parent
        // calls.
        if (controller->parentViewController().get() != this) {
            addChildViewController(controller);
            controller->didMoveToParentViewController(this);
        }
    }
    tabs_ = std::move(tabs);
    // previous is null when nothing was selected; nulls were dropped above, so it is then not
    // found and the first tab is chosen.
    const auto kept = std::find(tabs_.begin(), tabs_.end(), previous);
    const int index = tabs_.empty() ? -1 : kept == tabs_.end() ? 0 : static_cast<int>(kept - tabs_.begin());
    tabBarItemsChanged();
    showTab(index, previous);
    // The screens that leave are detached only after showTab, so that the previous one still gets
    // its disappearance calls while it is a child.
    for (const auto& controller : leaving) {
        if (std::find(tabs_.begin(), tabs_.end(), controller) == tabs_.end()) {
            controller->willMoveToParentViewController(nullptr);
            controller->removeFromParentViewController();
        }
    }
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size()) || index == selectedIndex_) {
        return;
    }
    showTab(index, selectedViewController());
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    return selectedIndex_ < 0 ? nullptr : tabs_[static_cast<std::size_t>(selectedIndex_)];
}

void TabBarController::setSelectedViewController(const ViewController* viewController) {
    const auto found = std::find_if(tabs_.begin(), tabs_.end(),
                                    [&](const auto& tab) { return tab.get() == viewController; });
    if (found != tabs_.end()) {
        setSelectedIndex(static_cast<int>(found - tabs_.begin()));
    }
}

void TabBarController::showTab(int index, const std::shared_ptr<ViewController>& previous) {
    // Callers take previous before this line, since selectedViewController answers the new screen
    // from here on.
    selectedIndex_ = index;
    const auto selected = selectedViewController();
    tabBar_->setSelectedItem(selected ? selected->tabBarItem() : nullptr);
    // The appearance calls need a real change of screen and a controller that is on show;
    // otherwise only the views are swapped.
    if (selected != previous && isViewLoaded() && isAppearing()) {
        if (selected) {
            selected->view();  // loads before the appearance calls, as a push does
        }
        if (previous) {
            previous->beginAppearanceTransition(false, false);
        }
        if (selected) {
            selected->beginAppearanceTransition(true, false);
        }
        // The swap lies between the begin and end calls, so both screens hear that the change
        // starts before the views move and that it is over afterwards.
        installChildViews();
        if (previous) {
            previous->endAppearanceTransition();
        }
        if (selected) {
            selected->endAppearanceTransition();
        }
    } else {
        installChildViews();
    }
    updateTabBarVisibility();
}

void TabBarController::tabBarItemsChanged() {
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (const auto& tab : tabs_) {
        items.push_back(tab->tabBarItem());
    }
    tabBar_->setItems_animated(std::move(items), false);
    const auto selected = selectedViewController();
    tabBar_->setSelectedItem(selected ? selected->tabBarItem() : nullptr);
}

void TabBarController::updateTabBarVisibility() {
    const auto navigation = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
    const bool hidden =
        navigation && std::any_of(navigation->viewControllers().begin(), navigation->viewControllers().end(),
                                  [](const auto& screen) { return screen->hidesBottomBarWhenPushed(); });
    tabBar_->setHidden(hidden);
}

void TabBarController::loadView() {
    ViewController::loadView();
    const Size size = view()->bounds().size;
    tabBar_->setFrame({0, size.height - TabBar::kHeight, size.width, TabBar::kHeight});
    // Done here and not in the constructor, where no shared pointer owns the controller yet and
    // sharedAs has nothing to share.
    tabBar_->setDelegate(std::static_pointer_cast<TabBarDelegate>(sharedAs<TabBarController>()));
    view()->addSubview(tabBar_);
}

void TabBarController::installChildViews() {
    if (!isViewLoaded()) {
        return;
    }
    const auto selected = selectedViewController();
    const auto selectedView = selected ? selected->view() : nullptr;
    // Selecting the same screen again leaves its view in place, without resetting its frame.
    if (shownView_ == selectedView) {
        return;
    }
    // The old view is taken out only if it is still in this view; it may have been moved elsewhere
    // since.
    if (shownView_ && shownView_->superview() == view()) {
        shownView_->removeFromSuperview();
    }
    shownView_ = selectedView;
    if (selectedView) {
        selectedView->setFrame(view()->bounds());
        selectedView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // The screen fills the whole view, so it has to go below the bar or it would cover it.
        view()->insertSubview_belowSubview(selectedView, tabBar_.get());
    }
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childViewControllersForAppearance() const {
    // Only the selected tab is named, so the hidden ones are left out when appearance calls are
    // passed on.
    if (auto selected = selectedViewController()) {
        return {selected};
    }
    return {};
}

int TabBarController::indexOfItem(const TabBarItem& item) const {
    for (std::size_t index = 0; index < tabs_.size(); ++index) {
        if (tabs_[index]->tabBarItem().get() == &item) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

bool TabBarController::tabBar_shouldSelectItem(TabBar& tabBar, TabBarItem& item) {
    (void)tabBar;
    const int index = indexOfItem(item);
    if (index < 0) {
        return false;
    }
    const auto delegate = delegate_.lock();
    return !delegate || delegate->tabBarController_shouldSelectViewController(
                            *this, *tabs_[static_cast<std::size_t>(index)]);
}

void TabBarController::tabBar_didSelectItem(TabBar& tabBar, TabBarItem& item) {
    (void)tabBar;
    const auto keepAlive = sharedAs<TabBarController>();
    const int index = indexOfItem(item);
    if (index < 0) {
        return;
    }
    const auto tab = tabs_[static_cast<std::size_t>(index)];
    // The bar has already marked the tapped item, but selectedIndex_ still holds the old tab,
    // which is how a second tap on the same tab is told from a switch.
    if (index == selectedIndex_) {
        if (const auto navigation = std::dynamic_pointer_cast<NavigationController>(tab)) {
            navigation->popToRootViewControllerAnimated(true);
        }
    } else {
        setSelectedIndex(index);
    }
    // The delegate hears of a tap on the current tab as well as of a switch.
    if (const auto delegate = delegate_.lock()) {
        delegate->tabBarController_didSelectViewController(*this, *tab);
    }
}

}  // namespace parlivo::ui
