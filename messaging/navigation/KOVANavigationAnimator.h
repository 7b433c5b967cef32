#pragma once

#include <memory>

#include "messaging/navigation/KOVANavigationAnimatorDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace parlivo {

// The push and pop animation of a navigation stack, 0.35 s: a pushed screen slides in from
// the right over the old one, which moves half its way left; a popped screen slides out to
// the right uncovering the revealed one, which comes back from half its way left with the
// messaging tab bar. For a screen with a clear bar (animationType 1) the pop carries the
// navigation bar along with the revealed screen and fades a snapshot of the old bar.
class KOVANavigationAnimator : public ui::ViewControllerAnimatedTransitioning,
                               public std::enable_shared_from_this<KOVANavigationAnimator> {
  public:
    static constexpr int kOperationPush = 1;
    static constexpr int kOperationPop = 2;
    static constexpr int kAnimationTypeNormal = 0;
    static constexpr int kAnimationTypeClearBar = 1;

    static std::shared_ptr<KOVANavigationAnimator> initWithNavigationController(
        const std::shared_ptr<ui::NavigationController>& navigationController);

    std::shared_ptr<ui::NavigationController> navigationController() const {
        return navigationController_.lock();
    }
    int currentOpearation() const { return currentOpearation_; }
    void setCurrentOpearation(int operation) { currentOpearation_ = operation; }
    int animationType() const { return animationType_; }
    void setAnimationType(int type) { animationType_ = type; }
    std::shared_ptr<KOVANavigationAnimatorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KOVANavigationAnimatorDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    double transitionDuration(const ui::TransitionContext& context) override;
    // The push for operation 1, the pop for 2, nothing otherwise.
    void animateTransition(const std::shared_ptr<ui::TransitionContext>& context) override;

  private:
    void pushAnimation(const std::shared_ptr<ui::TransitionContext>& context);
    void popAnimation(const std::shared_ptr<ui::TransitionContext>& context);
    // The transition completes (as cancelled when it was) and the delegate hears the end.
    void finish(ui::TransitionContext& context);
    void tellWillStart();

    std::weak_ptr<ui::NavigationController> navigationController_;
    int currentOpearation_ = 0;
    int animationType_ = kAnimationTypeNormal;
    std::weak_ptr<KOVANavigationAnimatorDelegate> delegate_;
};

}  // namespace parlivo
