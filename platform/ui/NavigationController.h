#pragma once

#include <memory>
#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

namespace parlivo::ui {

class NavigationController;

// Hears the screens a navigation controller shows. Held weakly; every method is optional.
class NavigationControllerDelegate {
  public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationController_willShowViewController_animated(
        NavigationController& navigationController, ViewController& viewController, bool animated) {
        (void)navigationController;
        (void)viewController;
        (void)animated;
    }
    virtual void navigationController_didShowViewController_animated(
        NavigationController& navigationController, ViewController& viewController, bool animated) {
        (void)navigationController;
        (void)viewController;
        (void)animated;
    }
};

// A stack of screens under a navigation bar. Its view holds the top screen's view (the full
// size under a translucent bar, with the screen's content scroll view inset below the bar;
// below the bar otherwise) with the bar on top; the bar's items are the screens' navigation
// items. A push or pop shows the new top screen at once and
// finishes on the next turn of the main loop (viewDidDisappear, viewDidAppear, the delegate's
// did-show). The bar's back button pops (through popViewControllerAnimated, so a subclass's
// override decides).
//
// Rotation follows the top screen (swizzling_shouldAutorotate,
// swizzling_supportedInterfaceOrientations): an empty stack answers false and no orientation.
class NavigationController : public ViewController, public NavigationBarDelegate {
  public:
    NavigationController();

    // A new navigation controller (of kind T) with `root` as its only screen.
    template <class T = NavigationController>
    static std::shared_ptr<T> withRootViewController(std::shared_ptr<ViewController> root) {
        auto navigation = std::make_shared<T>();
        navigation->setViewControllers_animated({std::move(root)}, false);
        return navigation;
    }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const;
    // The screen presented over the stack when there is one, else the top screen.
    std::shared_ptr<ViewController> visibleViewController() const;

    // Does nothing for a null screen or one that already has a parent.
    virtual void pushViewController_animated(std::shared_ptr<ViewController> viewController, bool animated);
    // The popped screen; null (and nothing changes) when only the root is left.
    virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // Pops the screens above `viewController` (nothing when it is not on the stack); answers
    // them, bottom to top.
    std::vector<std::shared_ptr<ViewController>> popToViewController_animated(
        const ViewController* viewController, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    // Replaces the stack (null screens and repeats are dropped).
    void setViewControllers_animated(std::vector<std::shared_ptr<ViewController>> viewControllers,
                                     bool animated);

    const std::shared_ptr<NavigationBar>& navigationBar() const { return navigationBar_; }
    bool isNavigationBarHidden() const { return navigationBar_->isHidden(); }
    void setNavigationBarHidden_animated(bool hidden, bool animated);

    const std::weak_ptr<NavigationControllerDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    bool shouldAutorotate() const override { return swizzling_shouldAutorotate(); }
    unsigned supportedInterfaceOrientations() const override {
        return swizzling_supportedInterfaceOrientations();
    }
    bool swizzling_shouldAutorotate() const;
    unsigned swizzling_supportedInterfaceOrientations() const;

    void loadView() override;
    bool navigationBar_shouldPopItem(NavigationBar& bar, NavigationItem& item) override;

  protected:
    std::vector<std::shared_ptr<ViewController>> childViewControllersForAppearance() const override;
    void installChildViews() override;

  private:
    // Makes `stack` the stack: screens leaving it leave the controller, new ones join it;
    // the bar's items and the shown view follow; when the top changes while the controller
    // is on screen, the appearance calls of a push or pop (finished on the next turn).
    void changeStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated);
    // The frame of the top screen's view within the controller's view.
    Rect contentFrame();
    // Tells the tab bar controller holding this stack that it changed.
    void stackChanged();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> navigationBar_;
    std::shared_ptr<View> shownView_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
};

}  // namespace parlivo::ui
