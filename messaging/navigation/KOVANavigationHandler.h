#pragma once

#include <memory>

#include "messaging/navigation/KOVANavigationAnimator.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PercentDrivenInteractiveTransition.h"

namespace parlivo {

// The delegate of one navigation stack that gives it the animator's push and pop and an
// interactive pop by a pan starting within 44 points of the left edge: the pop follows the
// finger's travel as a fraction of the width and completes when the finger is lifted beyond
// the middle, else it is cancelled (as it is when the system cancels the pan). The stack keeps
// the handler weakly; its owner keeps it.
class KOVANavigationHandler : public ui::GestureRecognizerDelegate,
                              public ui::NavigationControllerDelegate,
                              public KOVANavigationAnimatorDelegate,
                              public std::enable_shared_from_this<KOVANavigationHandler> {
  public:
    // Adds the pan to the stack's view and makes the animator, whose delegate the handler is;
    // the caller makes the handler the stack's delegate.
    static std::shared_ptr<KOVANavigationHandler> initWithNavigationController(
        const std::shared_ptr<ui::NavigationController>& navigationController);

    bool isAnimating() const { return isAnimating_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& recognizer() const { return recognizer_; }
    // Present only while a pan pops.
    const std::shared_ptr<ui::PercentDrivenInteractiveTransition>& interaction() const {
        return interaction_;
    }
    std::shared_ptr<ui::NavigationController> navigationController() const {
        return navigationController_.lock();
    }
    const std::shared_ptr<KOVANavigationAnimator>& animator() const { return animator_; }
    int currentOperation() const { return currentOperation_; }
    // The shadow laid along the left edge of a popped screen, made on first use.
    const std::shared_ptr<ui::GradientLayer>& uiPopShadow();

    std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
    navigationController_animationControllerForOperation_fromViewController_toViewController(
        ui::NavigationController& navigationController, ui::NavigationControllerOperation operation,
        ui::ViewController& fromViewController, ui::ViewController& toViewController) override;
    std::shared_ptr<ui::ViewControllerInteractiveTransitioning>
    navigationController_interactionControllerForAnimationController(
        ui::NavigationController& navigationController,
        ui::ViewControllerAnimatedTransitioning& animator) override;

    // Not while the top screen forbids it or an animation runs, and only within 44 points of
    // the left edge.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    void animationWillStart(KOVANavigationAnimator& animator) override;
    void animationDidEnd(KOVANavigationAnimator& animator) override;

  private:
    void handlePan(ui::GestureRecognizer& recognizer);

    bool isAnimating_ = false;
    std::shared_ptr<ui::PanGestureRecognizer> recognizer_;
    std::shared_ptr<ui::PercentDrivenInteractiveTransition> interaction_;
    std::weak_ptr<ui::NavigationController> navigationController_;
    std::shared_ptr<KOVANavigationAnimator> animator_;
    int currentOperation_ = 0;
    std::shared_ptr<ui::GradientLayer> uiPopShadow_;
};

}  // namespace parlivo
