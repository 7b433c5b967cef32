/*
 * Records how an interactive transition ended and reports the outcome to the owner once; finishing
 * or cancelling only sets state, so completeTransition must still be called, and its argument is
 * passed on without checking cancelled_.
 */
#include "platform/ui/ViewControllerTransitioning.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace parlivo::ui {

TransitionContext::TransitionContext(std::shared_ptr<View> containerView,
                                     std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                                     Completion completion)
    : containerView_(std::move(containerView)),
      from_(std::move(from)),
      to_(std::move(to)),
      completion_(std::move(completion)) {}

void TransitionContext::finishInteractiveTransition() {
    percent_ = 1;
    cancelled_ = false;
}

void TransitionContext::cancelInteractiveTransition() {
    percent_ = 0;
    cancelled_ = true;
}

void TransitionContext::completeTransition(bool didComplete) {
    if (completed_) {
        return;
    }
    // Set before the completion runs, so a nested call from inside it returns early.
    completed_ = true;
    // The local keeps the callable alive even if running it drops the last reference to this
    // context; an empty completion is skipped.
    if (auto completion = std::move(completion_)) {
        completion(didComplete);
    }
}

}  // namespace parlivo::ui
