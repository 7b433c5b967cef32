#pragma once

namespace parlivo {

class KOVANavigationAnimator;

// Hears when the animator's push or pop animation starts and ends.
class KOVANavigationAnimatorDelegate {
  public:
    virtual ~KOVANavigationAnimatorDelegate() = default;
    virtual void animationWillStart(KOVANavigationAnimator& animator) = 0;
    virtual void animationDidEnd(KOVANavigationAnimator& animator) = 0;
};

}  // namespace parlivo
