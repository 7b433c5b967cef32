#pragma once

#include <memory>
#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace parlivo::ui {

class NavigationController;

// What a change of the stack does to the top: a screen pushed over it, the screens above one
// popped, or anything else (a replaced stack).
enum class NavigationControllerOperation { None = 0, Push = 1, Pop = 2 };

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
    // The animator of an animated push or pop while the stack is on screen; none (the default)
    // keeps the standard transition.
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning>
    navigationController_animationControllerForOperation_fromViewController_toViewController(
        NavigationController& navigationController, NavigationControllerOperation operation,
        ViewController& fromViewController, ViewController& toViewController) {
        (void)navigationController;
        (void)operation;
        (void)fromViewController;
        (void)toViewController;
        return nullptr;
    }
    // The interaction controller that drives the animator's transition; none (the default)
    // lets the animator run it by itself.
    virtual std::shared_ptr<ViewControllerInteractiveTransitioning>
    navigationController_interactionControllerForAnimationController(
        NavigationController& navigationController, ViewControllerAnimatedTransitioning& animator) {
        (void)navigationController;
        (void)animator;
        return nullptr;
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
// Custom transitions: an animated push or pop on screen whose delegate answers an animator runs
// it in a container view laid over the stack's content (below the bar), driven by the
// delegate's interaction controller when there is one. The stack, the bar's items and the
// shown view change when the animator completes the transition; a cancelled one leaves the
// stack as it was (the screens hear the reversed appearance calls). While it runs, pushes and
// pops do nothing.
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

    // Whether a custom transition runs.
    bool isInCustomTransition() const { return transition_ != nullptr; }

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
    // The change made at once, its appearance calls finished on the next turn; `announced`
    // when the delegate has already heard will-show.
    void commitStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated, bool announced);
    // Starts the delegate's custom transition to `stack` when it has one for the change.
    bool startCustomTransition(std::vector<std::shared_ptr<ViewController>>& stack, bool animated);
    void endCustomTransition(std::vector<std::shared_ptr<ViewController>> stack, bool didComplete);
    // The frame of the top screen's view within the controller's view.
    Rect contentFrame();
    // Tells the tab bar controller holding this stack that it changed.
    void stackChanged();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> navigationBar_;
    std::shared_ptr<View> shownView_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    std::shared_ptr<TransitionContext> transition_;
};

}  // namespace parlivo::ui
