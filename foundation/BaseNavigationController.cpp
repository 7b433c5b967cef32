/*
 * Adds the application's push and pop rules to the platform navigation controller. The swipe goes
 * through the same pop override as a direct call, so the top screen gets its say either way.
 */
#include "foundation/BaseNavigationController.h"

#include "foundation/BaseViewController.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace parlivo {

void BaseNavigationController::pushViewController_animated(std::shared_ptr<ui::ViewController> viewController,
                                                           bool animated) {
    // Tested before the base push, while the stack holds only the earlier screens: the first
    // screen of an empty stack keeps its bottom bar.
    if (viewController && !viewControllers().empty()) {
        viewController->setHidesBottomBarWhenPushed(true);
    }
    ui::NavigationController::pushViewController_animated(std::move(viewController), animated);
}

std::shared_ptr<ui::ViewController> BaseNavigationController::popViewControllerAnimated(bool animated) {
    // The top screen may change the animation flag here, before it leaves the stack; one not
    // derived from BaseViewController keeps the caller's value.
    if (const auto top = std::dynamic_pointer_cast<BaseViewController>(topViewController())) {
        animated = top->willBePoppedAnimated(animated);
    }
    return ui::NavigationController::popViewControllerAnimated(animated);
}

void BaseNavigationController::addSwipeRecognizer() {
    auto recognizer = std::make_shared<ui::SwipeGestureRecognizer>();
    recognizer->setDirection(ui::SwipeGestureRecognizer::Right);
    // The recogniser holds its target's owner weakly and keeps it alive while the action runs.
    recognizer->addTarget(weak_from_this(), [this](ui::GestureRecognizer&) {
        if (viewControllers().size() > 1) {
            popViewControllerAnimated(true);
        }
    });
    view()->addGestureRecognizer(recognizer);
}

}  // namespace parlivo
