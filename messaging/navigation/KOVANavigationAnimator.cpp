/*
 * Moves the two screens of a push or pop inside the transition's container. The operation and the
 * animation type must be set before animateTransition, which picks one of the two paths from them.
 * Each path places the views at their starting positions, tells the delegate, animates, and
 * completes the transition in the completion block. The pop also borrows the tab bar, and
 * sometimes the navigation bar, from their own controllers and has to hand them back at the end.
 */
#include "messaging/navigation/KOVANavigationAnimator.h"

#include "messaging/routes/MessagingRoutes.h"
#include "platform/ui/Application.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace {

constexpr double kNavigationAnimationSeconds = 0.35;

void moveLeftEdgeTo(ui::View& view, double x) {
    ui::Rect frame = view.frame();
    frame.origin.x = x;
    view.setFrame(frame);
}

// Uses the view's current width, so the size must be set first: a view 320 wide with its right
// edge moved to 160 has its left edge at -160.
void moveRightEdgeTo(ui::View& view, double x) {
    moveLeftEdgeTo(view, x - view.frame().width());
}

}  // namespace

std::shared_ptr<KOVANavigationAnimator> KOVANavigationAnimator::initWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigationController) {
    auto animator = std::make_shared<KOVANavigationAnimator>();
    // Held weakly, so the animator does not keep the stack alive. Once the stack is gone, both
    // animations leave out the parts that need it.
    animator->navigationController_ = navigationController;
    return animator;
}

double KOVANavigationAnimator::transitionDuration(const ui::TransitionContext&) {
    return kNavigationAnimationSeconds;
}

void KOVANavigationAnimator::animateTransition(const std::shared_ptr<ui::TransitionContext>& context) {
    if (currentOpearation_ == kOperationPush) {
        pushAnimation(context);
    } else if (currentOpearation_ == kOperationPop) {
        popAnimation(context);
    }
}

void KOVANavigationAnimator::tellWillStart() {
    if (const auto listener = delegate()) {
        listener->animationWillStart(*this);
    }
}

void KOVANavigationAnimator::finish(ui::TransitionContext& context) {
    // The transition is completed before the delegate hears the end, so the delegate still counts
    // the animation as running while the stack settles.
    context.completeTransition(!context.transitionWasCancelled());
    if (const auto listener = delegate()) {
        listener->animationDidEnd(*this);
    }
}

void KOVANavigationAnimator::pushAnimation(const std::shared_ptr<ui::TransitionContext>& context) {
    const auto navigation = navigationController();
    const auto from = context->viewControllerForKey(ui::TransitionContext::Key::From);
    const auto to = context->viewControllerForKey(ui::TransitionContext::Key::To);
    const auto& container = context->containerView();
    const auto fromView = from->view();
    const auto toView = to->view();

    ui::Rect frame = fromView->frame();
    // A screen that does not extend under the top bar starts below it: with the bar's lower edge
    // at 64, the frame is shifted down by 64. Otherwise it takes over the frame of the screen it
    // covers.
    if ((to->edgesForExtendedLayout() & ui::RectEdgeTop) == 0 && navigation) {
        frame = navigation->view()->frame().offsetBy(0, navigation->navigationBar()->frame().maxY());
    }
    // A screen that does not extend under the bottom bar gives up the tab bar's height, when the
    // old screen sits in a tab controller.
    if ((to->edgesForExtendedLayout() & ui::RectEdgeBottom) == 0) {
        if (const auto tabs = from->tabBarController()) {
            frame.size.height -= tabs->tabBar()->frame().height();
        }
    }
    toView->setFrame(frame);
    container->addSubview(fromView);
    container->addSubview(toView);
    const double width = container->bounds().width();
    // In a container 320 wide the new screen starts with its left edge at 320, just out of sight,
    // and ends with its right edge at 320. The old screen's right edge ends at 160.
    moveLeftEdgeTo(*toView, width);
    tellWillStart();

    ui::View::animateWithDuration_animations_completion(
        transitionDuration(*context),
        [&] {
            moveRightEdgeTo(*fromView, width / 2);
            moveRightEdgeTo(*toView, width);
        },
        context,
        [self = weak_from_this(), context](bool) {
            if (const auto animator = self.lock()) {
                animator->finish(*context);
            } else {
                // Even with the animator gone the transition must be completed, or the stack would
                // stay in the middle of it. The block holds the animator weakly for that reason
                // and the context strongly.
                context->completeTransition(!context->transitionWasCancelled());
            }
        });
}

void KOVANavigationAnimator::popAnimation(const std::shared_ptr<ui::TransitionContext>& context) {
    const auto navigation = navigationController();
    const auto from = context->viewControllerForKey(ui::TransitionContext::Key::From);
    const auto to = context->viewControllerForKey(ui::TransitionContext::Key::To);
    const auto& container = context->containerView();
    const auto fromView = from->view();
    const auto toView = to->view();
    const auto navigationView = navigation ? navigation->view() : nullptr;
    const auto navigationBar = navigation ? navigation->navigationBar() : nullptr;

    const double barHeight = navigationBar ? navigationBar->frame().height() : 0;
    const double stripHeight = ui::Application::sharedApplication().statusBarFrame().height() + barHeight;
    // Taken before any view is moved, while the old bar is still in place. It covers the status
    // bar and the navigation bar: heights of 20 and 44 give a strip of 64.
    const auto snapshot =
        navigationView ? navigationView->resizableSnapshotViewFromRect_afterScreenUpdates_withCapInsets(
                             {0, 0, fromView->frame().width(), stripHeight}, false, {})
                       : nullptr;
    const auto mainTabs = messagingRoutes().messagingTabBar();
    std::shared_ptr<ui::View> tabBar = mainTabs ? mainTabs->tabBar() : nullptr;
    // The first screen of the stack was never pushed onto another, so its hidesBottomBarWhenPushed
    // does not count and the tab bar comes back with it.
    const bool revealedIsFirst =
        navigation && !navigation->viewControllers().empty() && navigation->viewControllers().front() == to;
    if (to->hidesBottomBarWhenPushed() && !revealedIsFirst) {
        tabBar = nullptr;  // the revealed screen shows no tab bar
    }
    const bool carriesBar = animationType_ == kAnimationTypeClearBar && navigationBar && snapshot;

    // Where the tab bar goes back to: a cancelled pop reverses the animation to the half-way
    // place it started from, which is no place for it in its own controller.
    const ui::Rect tabBarFrame = tabBar ? tabBar->frame() : ui::Rect{};
    // The order of adding sets the layers: the revealed screen lowest, then the tab bar and the
    // navigation bar, and the popped screen on top so that it uncovers them as it slides away.
    // Adding the bars here takes them out of their own views.
    container->addSubview(toView);
    if (tabBar) {
        container->addSubview(tabBar);
    }
    if (carriesBar) {
        container->addSubview(navigationBar);
        // As a part of the popped screen, the picture of the old bar slides out with it while it
        // fades.
        fromView->addSubview(snapshot);
    }
    container->addSubview(fromView);
    const double width = container->bounds().width();
    moveRightEdgeTo(*toView, width / 2);
    if (tabBar) {
        moveRightEdgeTo(*tabBar, width / 2);
    }
    tellWillStart();

    ui::View::animateWithDuration_animations_completion(
        transitionDuration(*context),
        [&] {
            moveLeftEdgeTo(*fromView, width);
            moveRightEdgeTo(*toView, width);
            if (tabBar) {
                moveRightEdgeTo(*tabBar, width);
            }
            if (snapshot) {
                snapshot->setAlpha(0);
            }
        },
        context,
        [self = weak_from_this(), context, tabBar, tabBarFrame, mainTabs, carriesBar, navigationBar,
         navigationView, snapshot](bool) {
            // The borrowed bars go back whether the pop finished or was cancelled, and before
            // finish, so the delegate hears the end with both in their own views again.
            if (tabBar && mainTabs) {
                tabBar->setFrame(tabBarFrame);
                mainTabs->view()->addSubview(tabBar);
            }
            if (carriesBar && navigationView) {
                navigationView->addSubview(navigationBar);
            }
            if (snapshot) {
                snapshot->removeFromSuperview();
            }
            if (const auto animator = self.lock()) {
                animator->finish(*context);
            } else {
                context->completeTransition(!context->transitionWasCancelled());
            }
        });
}

}  // namespace parlivo
