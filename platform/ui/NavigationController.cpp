/*
 * Keeps a stack of view controllers in step with a navigation bar and shows the top one's view
 * beneath the bar. Pushes, pops and whole replacements each build a new stack and hand it to
 * changeStack, which either starts a custom transition with the delegate's animator or commits at
 * once. During a custom transition stack_ keeps its old value until the context reports the end,
 * and further stack changes are ignored while transition_ is set. commitStack alone replaces
 * stack_, and brings the child controllers, the bar's items and the shown view in line with it.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <utility>

#include "platform/core/MainLoop.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

namespace {

// Where the bar sits: under the status bar.
constexpr double kStatusBarHeight = 20;

bool contains(const std::vector<std::shared_ptr<ViewController>>& list, const ViewController* controller) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& entry) { return entry.get() == controller; });
}

}  // namespace

NavigationController::NavigationController()
    : navigationBar_(NavigationBar::create(
          {0, kStatusBarHeight, Screen::mainScreen().bounds().size.width, NavigationBar::kHeight})) {
    navigationBar_->setAutoresizingMask(FlexibleWidth);
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) {
        return presented;
    }
    return topViewController();
}

void NavigationController::pushViewController_animated(std::shared_ptr<ViewController> viewController,
                                                       bool animated) {
    // A controller already on this stack has a parent, so the parent check also keeps duplicates
    // out.
    if (!viewController || viewController->parentViewController() ||
        viewController->presentingViewController() || transition_) {
        return;
    }
    auto stack = stack_;
    stack.push_back(std::move(viewController));
    changeStack(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    // The root stays: with fewer than two screens there is nothing to pop. The returned controller
    // is the one leaving, even while a custom transition that can still be cancelled is running.
    if (stack_.size() < 2 || transition_) {
        return nullptr;
    }
    auto popped = stack_.back();
    changeStack({stack_.begin(), stack_.end() - 1}, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController_animated(
    const ViewController* viewController, bool animated) {
    const auto found = std::find_if(stack_.begin(), stack_.end(),
                                    [&](const auto& entry) { return entry.get() == viewController; });
    if (found == stack_.end() || transition_) {
        return {};
    }
    // For a stack A, B, C, D and the target B this copies C and D, and A and B stay. If the target
    // is already on top the copy is empty and nothing changes.
    std::vector<std::shared_ptr<ViewController>> popped(found + 1, stack_.end());
    if (!popped.empty()) {
        changeStack({stack_.begin(), found + 1}, animated);
    }
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(
    bool animated) {
    return stack_.empty() ? std::vector<std::shared_ptr<ViewController>>{}
                          : popToViewController_animated(stack_.front().get(), animated);
}

void NavigationController::setViewControllers_animated(
    std::vector<std::shared_ptr<ViewController>> viewControllers, bool animated) {
    std::vector<std::shared_ptr<ViewController>> stack;
    for (auto& controller : viewControllers) {
        // The first of several equal entries keeps its place: A, B, A becomes A, B. The entry is
        // tested before it is moved, as a moved-from pointer would be null.
        if (controller && controller.get() != this && !contains(stack, controller.get())) {
            stack.push_back(std::move(controller));
        }
    }
    changeStack(std::move(stack), animated);
}

void NavigationController::changeStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated) {
    if (transition_ || startCustomTransition(stack, animated)) {
        return;
    }
    commitStack(std::move(stack), animated, false);
}

bool NavigationController::startCustomTransition(std::vector<std::shared_ptr<ViewController>>& stack,
                                                 bool animated) {
    const auto oldTop = topViewController();
    const auto newTop = stack.empty() ? nullptr : stack.back();
    const auto delegate = delegate_.lock();
    if (!animated || !delegate || !oldTop || !newTop || oldTop == newTop || !isViewLoaded() ||
        !isAppearing()) {
        return false;
    }
    auto operation = NavigationControllerOperation::None;
    // Going from A, B to A, B, C is a push and from A, B, C to A a pop. From A, B to A, C the old
    // top leaves and the new one is new, so neither holds and the change is committed without an
    // animator.
    if (!contains(stack_, newTop.get()) && contains(stack, oldTop.get())) {
        operation = NavigationControllerOperation::Push;
    } else if (contains(stack_, newTop.get()) && !contains(stack, oldTop.get())) {
        operation = NavigationControllerOperation::Pop;
    }
    if (operation == NavigationControllerOperation::None) {
        return false;
    }
    const auto animator =
        delegate->navigationController_animationControllerForOperation_fromViewController_toViewController(
            *this, operation, *oldTop, *newTop);
    if (!animator) {
        return false;
    }
    const auto keepAlive = sharedAs<NavigationController>();
    if (operation == NavigationControllerOperation::Push) {
        addChildViewController(newTop);  // a pushed screen knows its stack from viewWillAppear on
    }
    newTop->view();
    delegate->navigationController_willShowViewController_animated(*this, *newTop, true);
    oldTop->beginAppearanceTransition(false, true);
    newTop->beginAppearanceTransition(true, true);
    auto container = View::create(view()->bounds());
    container->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view()->insertSubview_belowSubview(container, navigationBar_.get());
    // transition_ is set before the animator starts, because an animator may finish within its
    // call and endCustomTransition does nothing without it. The callback holds the controller
    // weakly, as the controller owns the context, and carries its own copy of the new stack.
    transition_ =
        std::make_shared<TransitionContext>(std::move(container), oldTop, newTop,
                                            [navigation = std::weak_ptr(keepAlive), stack](bool didComplete) {
                                                if (const auto self = navigation.lock()) {
                                                    self->endCustomTransition(stack, didComplete);
                                                }
                                            });
    // Keeps the context alive through the call below, even if the transition ends inside it and
    // clears transition_.
    const auto context = transition_;
    if (const auto interaction =
            delegate->navigationController_interactionControllerForAnimationController(*this, *animator)) {
        interaction->startInteractiveTransition(context, *animator);
    } else {
        animator->animateTransition(context);
    }
    return true;
}

void NavigationController::endCustomTransition(std::vector<std::shared_ptr<ViewController>> stack,
                                               bool didComplete) {
    // Cleared first: a second completion then finds null and returns, and installChildViews, which
    // does nothing during a transition, works again.
    const auto context = std::exchange(transition_, nullptr);
    if (!context) {
        return;
    }
    const auto keepAlive = sharedAs<NavigationController>();
    const auto oldTop = context->viewControllerForKey(TransitionContext::Key::From);
    const auto newTop = context->viewControllerForKey(TransitionContext::Key::To);
    const auto& container = context->containerView();
    for (const auto& screen : {oldTop, newTop}) {
        if (screen->isViewLoaded() && screen->view()->superview() == container) {
            screen->view()->removeFromSuperview();
        }
    }
    container->removeFromSuperview();
    shownView_ = nullptr;  // the shown view comes back from the container
    if (didComplete) {
        commitStack(std::move(stack), true, true);
        return;
    }
    // Undoes the early addChildViewController of a cancelled push. In a cancelled pop the new top
    // is still on stack_ and stays a child.
    if (newTop->parentViewController().get() == this && !contains(stack_, newTop.get())) {
        newTop->willMoveToParentViewController(nullptr);
        newTop->removeFromParentViewController();
    }
    installChildViews();
    // The appearance calls made at the start are reversed: the screen that was coming goes, and
    // the one that was going comes back.
    newTop->beginAppearanceTransition(false, true);
    oldTop->beginAppearanceTransition(true, true);
    newTop->endAppearanceTransition();
    oldTop->endAppearanceTransition();
}

void NavigationController::commitStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated,
                                       bool announced) {
    const auto keepAlive = sharedAs<NavigationController>();
    const auto oldTop = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed;
    std::vector<std::shared_ptr<ViewController>> added;
    // Going from A, B, C to A, D removes B and C and adds D; A keeps its parent and hears no
    // parent calls.
    for (const auto& controller : stack_) {
        if (!contains(stack, controller.get())) {
            removed.push_back(controller);
        }
    }
    for (const auto& controller : stack) {
        if (!contains(stack_, controller.get())) {
            added.push_back(controller);
        }
    }
    for (const auto& controller : removed) {
        controller->willMoveToParentViewController(nullptr);
    }
    for (const auto& controller : added) {
        if (controller->parentViewController().get() != this) {  // a custom push adds it first
            addChildViewController(controller);
        }
    }
    // Replaced before the bar and the views are updated, since topViewController and
    // installChildViews read stack_.
    stack_ = std::move(stack);

    std::vector<std::shared_ptr<NavigationItem>> items;
    for (const auto& controller : stack_) {
        items.push_back(controller->navigationItem());
    }
    navigationBar_->setItems_animated(std::move(items), animated);

    const auto newTop = topViewController();
    const bool topChanged = newTop != oldTop;
    const bool onScreen = topChanged && isViewLoaded() && isAppearing();
    if (topChanged && newTop && isViewLoaded()) {
        newTop->view();
    }
    if (onScreen) {
        if (const auto delegate = delegate_.lock(); delegate && newTop && !announced) {
            delegate->navigationController_willShowViewController_animated(*this, *newTop, animated);
        }
        if (oldTop) {
            oldTop->beginAppearanceTransition(false, animated);
        }
        if (newTop) {
            newTop->beginAppearanceTransition(true, animated);
        }
    }
    installChildViews();
    for (const auto& controller : removed) {
        controller->removeFromParentViewController();
    }
    stackChanged();

    // New screens settle in once the transition is over; the screens that left stay alive
    // until then to hear their viewDidDisappear.
    const std::vector<std::weak_ptr<ViewController>> joined(added.begin(), added.end());
    // removed is held by strong pointers, so an old top that left can still be reached through its
    // weak pointer. The others are weak, so a waiting callback does not prolong their lives.
    auto finish = [navigation = std::weak_ptr(keepAlive), oldTop = std::weak_ptr(oldTop),
                   newTop = std::weak_ptr(newTop), removed, joined, onScreen, animated] {
        const auto self = navigation.lock();
        if (onScreen) {
            if (const auto alive = oldTop.lock()) {
                alive->endAppearanceTransition();
            }
            if (const auto alive = newTop.lock()) {
                alive->endAppearanceTransition();
            }
        }
        for (const auto& weakController : joined) {
            const auto controller = weakController.lock();
            // A screen taken off again before this runs no longer has this parent and is skipped.
            if (self && controller && controller->parentViewController() == self) {
                controller->didMoveToParentViewController(self.get());
            }
        }
        const auto shown = newTop.lock();
        if (const auto delegate = self ? self->delegate_.lock() : nullptr; delegate && onScreen && shown) {
            delegate->navigationController_didShowViewController_animated(*self, *shown, animated);
        }
    };
    // On screen the endings are queued on the main loop, so the caller gets control back before
    // them; off screen there is no transition to wait for.
    if (onScreen) {
        MainLoop::main().post(std::move(finish));
    } else {
        finish();
    }
}

void NavigationController::stackChanged() {
    if (const auto tabs = tabBarController()) {
        tabs->updateTabBarVisibility();
    }
}

Rect NavigationController::contentFrame() {
    const Rect bounds = view()->bounds();
    const auto shown = topViewController();
    const bool underTheBar = !shown || (shown->edgesForExtendedLayout() & RectEdgeTop) != 0;
    // A view 568 high is filled whole if the bar is hidden, or translucent with the top edge
    // extended. Otherwise the content starts at the bar's lower edge, 20 + 44 = 64, and is 504
    // high.
    if (navigationBar_->isHidden() || (navigationBar_->isTranslucent() && underTheBar)) {
        return bounds;
    }
    const double top = navigationBar_->frame().maxY();
    return {0, top, bounds.size.width, std::max(0.0, bounds.size.height - top)};
}

void NavigationController::installChildViews() {
    if (!isViewLoaded() || transition_) {
        return;  // during a custom transition the animator places the views
    }
    const auto top = topViewController();
    const auto topView = top ? top->view() : nullptr;
    // With the same view only the frame and guide below are worked out again, which is what
    // setNavigationBarHidden_animated relies on.
    if (shownView_ != topView) {
        if (shownView_ && shownView_->superview() == view()) {
            shownView_->removeFromSuperview();
        }
        shownView_ = topView;
        if (topView) {
            topView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
            view()->insertSubview_belowSubview(topView, navigationBar_.get());
        }
    }
    if (shownView_) {
        const Rect frame = contentFrame();
        shownView_->setFrame(frame);
        // The part of the content under the bar: 64 - 0 = 64 when it fills the bounds, 64 - 64 = 0
        // when it starts below the bar. shownView_ equals topView here, so top is not null.
        const double covered = navigationBar_->isHidden() ? 0 : navigationBar_->frame().maxY() - frame.minY();
        top->setTopLayoutGuideLength(std::max(0.0, covered));
    }
}

void NavigationController::setNavigationBarHidden_animated(bool hidden, bool animated) {
    (void)animated;
    navigationBar_->setHidden(hidden);
    installChildViews();
}

bool NavigationController::swizzling_shouldAutorotate() const {
    // An empty stack refuses rotation and, in the next method, reports no orientation at all.
    const auto top = topViewController();
    return top ? top->shouldAutorotate() : false;
}

unsigned NavigationController::swizzling_supportedInterfaceOrientations() const {
    const auto top = topViewController();
    return top ? top->supportedInterfaceOrientations() : 0;
}

void NavigationController::loadView() {
    ViewController::loadView();
    navigationBar_->setFrame({0, kStatusBarHeight, view()->bounds().size.width, NavigationBar::kHeight});
    // Set here rather than in the constructor, where no shared pointer to this object exists yet.
    // The bar holds it weakly, so there is no cycle.
    navigationBar_->setDelegate(
        std::static_pointer_cast<NavigationBarDelegate>(sharedAs<NavigationController>()));
    view()->addSubview(navigationBar_);
}

bool NavigationController::navigationBar_shouldPopItem(NavigationBar& bar, NavigationItem& item) {
    (void)bar;
    (void)item;
    popViewControllerAnimated(true);
    // A refused pop, with one screen left or a transition running, also ends in false, so the bar
    // does not drop an item whose screen stays.
    return false;  // the pop has set the bar's items
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childViewControllersForAppearance() const {
    if (auto top = topViewController()) {
        return {top};
    }
    return {};
}

}  // namespace parlivo::ui
