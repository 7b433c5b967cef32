#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Animations.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace parlivo::ui {

class View;

// An interaction controller driven by a percentage, as a finger drags. Starting it runs the
// animator with the animations held (AnimationCapture): the views of the transition's
// container that the animations move, resize or fade stay where they began and follow
// updateInteractiveTransition (their centre, bounds, alpha and transform in proportion, from
// 0 to 1). finishInteractiveTransition puts them where the animations end,
// cancelInteractiveTransition back where they began (the context then reports the
// cancellation); either way the animations' completions run on the next turn of the main
// loop, as finished ones do. Updates before the start or after the end do nothing.
class PercentDrivenInteractiveTransition : public ViewControllerInteractiveTransitioning,
                                           private AnimationCapture {
  public:
    void startInteractiveTransition(const std::shared_ptr<TransitionContext>& context,
                                    ViewControllerAnimatedTransitioning& animator) override;

    double percentComplete() const { return percent_; }
    // The animator's duration for the transition (0 before the start).
    double duration() const { return duration_; }
    void updateInteractiveTransition(double percent);
    void finishInteractiveTransition();
    void cancelInteractiveTransition();

  private:
    struct ViewState {
        Point center;
        Rect bounds;
        double alpha = 1;
        AffineTransform transform;
        bool operator==(const ViewState&) const = default;
    };
    struct Track {
        std::weak_ptr<View> view;
        ViewState from;
        ViewState to;
    };
    struct HeldCompletion {
        std::weak_ptr<const void> owner;
        std::function<void(bool finished)> completion;
    };

    void captureAnimations(const std::function<void()>& animations) override;
    void captureCompletion(std::weak_ptr<const void> owner,
                           std::function<void(bool finished)> completion) override;
    bool isRunning() const { return context_ && !ended_; }
    void apply(double percent);
    void end(bool finished);

    std::shared_ptr<TransitionContext> context_;
    std::vector<Track> tracks_;
    std::vector<HeldCompletion> completions_;
    double percent_ = 0;
    double duration_ = 0;
    bool ended_ = false;
};

}  // namespace parlivo::ui
