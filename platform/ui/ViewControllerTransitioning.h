#pragma once

#include <functional>
#include <memory>

namespace parlivo::ui {

class View;
class ViewController;
class ViewControllerAnimatedTransitioning;

// A custom transition between two screens as its owner (a navigation controller) hands it to
// the animator: the container view the animator puts both screens' views in, the two screens,
// and completeTransition, which the animator calls once its animation is over so the owner can
// put the screens in their final places. An interactive transition also records how far it
// went and whether it was cancelled.
class TransitionContext {
  public:
    enum class Key { From, To };
    using Completion = std::function<void(bool didComplete)>;

    TransitionContext(std::shared_ptr<View> containerView, std::shared_ptr<ViewController> from,
                      std::shared_ptr<ViewController> to, Completion completion);

    const std::shared_ptr<View>& containerView() const { return containerView_; }
    std::shared_ptr<ViewController> viewControllerForKey(Key key) const {
        return key == Key::From ? from_ : to_;
    }

    bool isInteractive() const { return interactive_; }
    void setInteractive(bool interactive) { interactive_ = interactive; }
    bool transitionWasCancelled() const { return cancelled_; }
    double percentComplete() const { return percent_; }
    // Told by the interaction controller.
    void updateInteractiveTransition(double percent) { percent_ = percent; }
    void finishInteractiveTransition();
    void cancelInteractiveTransition();

    // Hands the outcome to the owner; only the first call counts.
    void completeTransition(bool didComplete);
    bool isCompleted() const { return completed_; }

  private:
    std::shared_ptr<View> containerView_;
    std::shared_ptr<ViewController> from_;
    std::shared_ptr<ViewController> to_;
    Completion completion_;
    bool interactive_ = false;
    bool cancelled_ = false;
    bool completed_ = false;
    double percent_ = 0;
};

// An animation controller: runs a transition's animation in the context's container and calls
// completeTransition when it is over (as cancelled when the transition was cancelled).
class ViewControllerAnimatedTransitioning {
  public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(const TransitionContext& context) = 0;
    virtual void animateTransition(const std::shared_ptr<TransitionContext>& context) = 0;
};

// An interaction controller: drives a transition's animation as a gesture goes, starting it
// with the animator given.
class ViewControllerInteractiveTransitioning {
  public:
    virtual ~ViewControllerInteractiveTransitioning() = default;
    virtual void startInteractiveTransition(const std::shared_ptr<TransitionContext>& context,
                                            ViewControllerAnimatedTransitioning& animator) = 0;
};

}  // namespace parlivo::ui
