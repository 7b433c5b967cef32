#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

namespace parlivo::ui {

class TabBarController;

// Decides about taps on the tabs. Held weakly; every method is optional.
class TabBarControllerDelegate {
  public:
    virtual ~TabBarControllerDelegate() = default;
    // Asked when a tab is tapped; false keeps the current tab.
    virtual bool tabBarController_shouldSelectViewController(TabBarController& tabBarController,
                                                             ViewController& viewController) {
        (void)tabBarController;
        (void)viewController;
        return true;
    }
    virtual void tabBarController_didSelectViewController(TabBarController& tabBarController,
                                                          ViewController& viewController) {
        (void)tabBarController;
        (void)viewController;
    }
};

// Tabs of screens with a tab bar at the bottom: its view holds the selected screen's view
// (full size) with the bar on top. A switch of tabs runs the appearance calls at once. The
// bar is hidden while any screen of the selected tab's navigation stack has
// hidesBottomBarWhenPushed. A tap on the selected tab of a navigation stack pops it to its
// root.
class TabBarController : public ViewController, public TabBarDelegate {
  public:
    TabBarController();

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    // Null screens and repeats are dropped. The selected screen stays selected when it is
    // among the new ones; otherwise the first tab is.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> viewControllers);
    // -1 without tabs.
    int selectedIndex() const { return selectedIndex_; }
    // From code: the delegate is not asked. An index out of range changes nothing.
    void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const ViewController* viewController);

    const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }
    const std::weak_ptr<TabBarControllerDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // A tab's screen replaced its tab bar item.
    void tabBarItemsChanged();
    // A tab's navigation stack changed: the bar hides or shows.
    void updateTabBarVisibility();

    void loadView() override;
    bool tabBar_shouldSelectItem(TabBar& tabBar, TabBarItem& item) override;
    void tabBar_didSelectItem(TabBar& tabBar, TabBarItem& item) override;

  protected:
    std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const override;
    void installChildViews() override;

  private:
    int indexOfItem(const TabBarItem& item) const;
    // Shows the tab at `index` in place of `previous`, with the appearance calls at once when
    // the controller is on screen.
    void showTab(int index, const std::shared_ptr<ViewController>& previous);

    std::vector<std::shared_ptr<ViewController>> tabs_;
    int selectedIndex_ = -1;
    std::shared_ptr<TabBar> tabBar_;
    std::shared_ptr<View> shownView_;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace parlivo::ui
