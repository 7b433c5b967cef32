/*
 * Connects a navigation stack's delegate calls, a pan recognizer and the animator. When the stack
 * asks for an animation, the handler sets the animator's operation and type and returns it. A pan
 * that begins near the left edge creates the interaction object and then starts a pop, so the
 * stack's next question gets that object and the finger drives the animation. The animator reports
 * its start and end back, and in between no new pan may begin.
 */
#include "messaging/navigation/KOVANavigationHandler.h"

#include "messaging/routes/MessagingRoutes.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace {

// How close to the left edge a pan must start to pop.
constexpr double kInteractivePopEdgeWidth = 44;

}  // namespace

std::shared_ptr<KOVANavigationHandler> KOVANavigationHandler::initWithNavigationController(
    const std::shared_ptr<ui::NavigationController>& navigationController) {
    // The handler must already be owned by a shared_ptr here, since it is passed on as the
    // recognizer's target and delegate and as the animator's delegate.
    auto handler = std::make_shared<KOVANavigationHandler>();
    handler->navigationController_ = navigationController;
    handler->recognizer_ = std::make_shared<ui::PanGestureRecognizer>();
    // The recognizer calls the handler only while it lives.
    handler->recognizer_->addTarget(
        handler, [self = handler.get()](ui::GestureRecognizer& recognizer) { self->handlePan(recognizer); });
    handler->recognizer_->setDelegate(handler);
    if (navigationController) {
        navigationController->view()->addGestureRecognizer(handler->recognizer_);
    }
    handler->animator_ = KOVANavigationAnimator::initWithNavigationController(navigationController);
    handler->animator_->setDelegate(handler);
    return handler;
}

const std::shared_ptr<ui::GradientLayer>& KOVANavigationHandler::uiPopShadow() {
    if (!uiPopShadow_) {
        const auto mainTabs = messagingRoutes().messagingTabBar();
        // The height is read once, on first use, and kept for later pops. Without a messaging tab
        // controller it is 0.
        const double height = mainTabs ? mainTabs->view()->frame().height() : 0;
        uiPopShadow_ = ui::GradientLayer::layer();
        // Spans x from -6 to 0, just outside the screen's left edge. The gradient runs from right
        // to left, so the 20% black lies against the screen and fades to clear away from it.
        uiPopShadow_->setFrame({-6, 0, 6, height});
        uiPopShadow_->setStartPoint({1, 0.5});
        uiPopShadow_->setEndPoint({0, 0.5});
        uiPopShadow_->setColors(
            {ui::Color::blackColor().colorWithAlphaComponent(0.2), ui::Color::clearColor()});
    }
    return uiPopShadow_;
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> KOVANavigationHandler::
    navigationController_animationControllerForOperation_fromViewController_toViewController(
        ui::NavigationController&, ui::NavigationControllerOperation operation,
        ui::ViewController& fromViewController, ui::ViewController& toViewController) {
    currentOperation_ = static_cast<int>(operation);
    // The enum's numbers are passed on as they are, so Push and Pop must equal the animator's
    // kOperationPush (1) and kOperationPop (2).
    animator_->setCurrentOpearation(currentOperation_);
    // One clear-bar screen on either side is enough, since the bar's look then differs between the
    // two or is clear on both.
    const bool clearBar = fromViewController.useClearBar() || toViewController.useClearBar();
    animator_->setAnimationType(clearBar ? KOVANavigationAnimator::kAnimationTypeClearBar
                                         : KOVANavigationAnimator::kAnimationTypeNormal);
    if (operation == ui::NavigationControllerOperation::Pop) {
        fromViewController.view()->layer().addSublayer(uiPopShadow());
    }
    return animator_;
}

std::shared_ptr<ui::ViewControllerInteractiveTransitioning>
KOVANavigationHandler::navigationController_interactionControllerForAnimationController(
    ui::NavigationController&, ui::ViewControllerAnimatedTransitioning&) {
    // Null unless a pan is popping, and then the transition runs by itself, as for a push or a pop
    // started in code.
    return interaction_;
}

bool KOVANavigationHandler::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    const auto navigation = navigationController();
    // A second pop must not begin while the animator still has the views and bars in its
    // container.
    if (!navigation || isAnimating_) {
        return false;
    }
    if (const auto top = navigation->topViewController(); top && top->forbidInteractivePop()) {
        return false;
    }
    // Measured in the stack's own view: a touch at 43 may begin, one at 44 may not.
    return recognizer.locationInView(navigation->view().get()).x < kInteractivePopEdgeWidth;
}

void KOVANavigationHandler::animationWillStart(KOVANavigationAnimator&) {
    isAnimating_ = true;
}

void KOVANavigationHandler::animationDidEnd(KOVANavigationAnimator&) {
    isAnimating_ = false;
}

void KOVANavigationHandler::handlePan(ui::GestureRecognizer& recognizer) {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    const auto view = navigation->view();
    const double width = view->bounds().width();
    // The cast holds because handlePan is registered only on recognizer_, which is created as a
    // pan.
    const auto& pan = static_cast<ui::PanGestureRecognizer&>(recognizer);
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::Began:
            // The first screen of a stack has nothing beneath it, so no interaction is made and
            // the later states of that pan do nothing.
            if (recognizer.locationInView(view.get()).x < width / 2 &&
                navigation->viewControllers().size() > 1) {
                // Must be set before the pop, because the stack asks for the interaction
                // controller as a result of it. Set later, the pop would run without following the
                // finger.
                interaction_ = std::make_shared<ui::PercentDrivenInteractiveTransition>();
                navigation->popViewControllerAnimated(true);
            }
            break;
        case ui::GestureRecognizer::State::Changed:
            if (interaction_) {
                // Progress is the distance travelled, not the finger's position: 80 points in a
                // view 320 wide give 0.25.
                interaction_->updateInteractiveTransition(pan.translationInView(view.get()).x / width);
            }
            break;
        case ui::GestureRecognizer::State::Ended:
            if (interaction_) {
                // Here the position decides, not the distance: in a view 320 wide, a pan from 20
                // to 170 has travelled only 150 but ends beyond 160, so the pop completes.
                if (recognizer.locationInView(view.get()).x > width / 2) {
                    interaction_->finishInteractiveTransition();
                } else {
                    interaction_->cancelInteractiveTransition();
                }
            }
            // Cleared so that the next push or pop is not taken for an interactive one.
            interaction_ = nullptr;
            break;
        case ui::GestureRecognizer::State::Cancelled:
        case ui::GestureRecognizer::State::Failed:
            // The finger never let go on purpose: the screen stays.
            if (interaction_) {
                interaction_->cancelInteractiveTransition();
            }
            interaction_ = nullptr;
            break;
        case ui::GestureRecognizer::State::Possible:
            break;
    }
}

}  // namespace parlivo
