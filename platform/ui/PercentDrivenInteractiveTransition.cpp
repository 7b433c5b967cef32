/*
 * Lets a percentage, rather than time, drive an animator's transition. On start the animator runs
 * inside a capture scope, and the view changes its animations make are kept as tracks with a from
 * and a to state. Updates then place the tracked views between those states. Finishing or
 * cancelling jumps to one end and posts the captured completions to the main loop.
 */
#include "platform/ui/PercentDrivenInteractiveTransition.h"

#include <algorithm>
#include <utility>

#include "platform/core/MainLoop.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

namespace {

double interpolated(double from, double to, double percent) {
    return from + (to - from) * percent;
}

Point interpolatedPoint(Point from, Point to, double percent) {
    return {interpolated(from.x, to.x, percent), interpolated(from.y, to.y, percent)};
}

// The view and everything inside it, parents first.
void collectViewTree(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<View>>& views) {
    views.push_back(view);
    for (const auto& subview : view->subviews()) {
        collectViewTree(subview, views);
    }
}

}  // namespace

void PercentDrivenInteractiveTransition::startInteractiveTransition(
    const std::shared_ptr<TransitionContext>& context, ViewControllerAnimatedTransitioning& animator) {
    // One object drives one transition: once it has a context, further starts are ignored.
    if (context_ || !context) {
        return;
    }
    // Set before the animator runs, because captureAnimations looks up the container view through
    // it.
    context_ = context;
    context_->setInteractive(true);
    duration_ = animator.transitionDuration(*context_);
    {
        const AnimationCapture::Scope scope(*this);
        animator.animateTransition(context_);
    }
    // Capturing ran the animation blocks for real and left the views in their final state; this
    // moves them back to the current percentage.
    apply(percent_);
}

// Finds what a block changes by comparing the container's view tree before and after running it.
// Only centre, bounds, alpha and transform are compared, and a view that the block itself adds to
// the tree gets no track. Without a container the block still runs, but nothing is tracked.
void PercentDrivenInteractiveTransition::captureAnimations(const std::function<void()>& animations) {
    std::vector<std::shared_ptr<View>> views;
    if (const auto& container = context_->containerView()) {
        collectViewTree(container, views);
    }
    const auto stateOf = [](const View& view) {
        return ViewState{view.center(), view.bounds(), view.alpha(), view.transform()};
    };
    std::vector<ViewState> before;
    before.reserve(views.size());
    for (const auto& view : views) {
        before.push_back(stateOf(*view));
    }
    animations();
    for (std::size_t index = 0; index < views.size(); ++index) {
        const ViewState after = stateOf(*views[index]);
        if (after == before[index]) {
            continue;
        }
        const auto tracked = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& track) {
            return track.view.lock() == views[index];
        });
        if (tracked != tracks_.end()) {
            // A view changed by several blocks keeps its first from state and takes the latest to
            // state: alpha 1 to 0.5, then 0.5 to 0, becomes one track from 1 to 0.
            tracked->to = after;
        } else {
            tracks_.push_back({views[index], before[index], after});
        }
    }
}

// Holds the completion until end(), whichever way the transition goes.
void PercentDrivenInteractiveTransition::captureCompletion(std::weak_ptr<const void> owner,
                                                           std::function<void(bool finished)> completion) {
    completions_.push_back({std::move(owner), std::move(completion)});
}

void PercentDrivenInteractiveTransition::apply(double percent) {
    for (const auto& track : tracks_) {
        const auto view = track.view.lock();
        if (!view) {
            continue;
        }
        // The ends exactly, so a finished or cancelled transition leaves no rounding behind.
        const ViewState& from = track.from;
        const ViewState& to = track.to;
        // Between the ends each number is interpolated by itself, the six of the transform
        // included: alpha going from 1 to 0 stands at 0.75 when percent is 0.25.
        const ViewState state =
            percent <= 0 ? from
            : percent >= 1
                ? to
                : ViewState{interpolatedPoint(from.center, to.center, percent),
                            {interpolatedPoint(from.bounds.origin, to.bounds.origin, percent),
                             {interpolated(from.bounds.size.width, to.bounds.size.width, percent),
                              interpolated(from.bounds.size.height, to.bounds.size.height, percent)}},
                            interpolated(from.alpha, to.alpha, percent),
                            {interpolated(from.transform.a, to.transform.a, percent),
                             interpolated(from.transform.b, to.transform.b, percent),
                             interpolated(from.transform.c, to.transform.c, percent),
                             interpolated(from.transform.d, to.transform.d, percent),
                             interpolated(from.transform.tx, to.transform.tx, percent),
                             interpolated(from.transform.ty, to.transform.ty, percent)}};
        view->setCenter(state.center);
        view->setBounds(state.bounds);
        view->setAlpha(state.alpha);
        view->setTransform(state.transform);
    }
}

void PercentDrivenInteractiveTransition::updateInteractiveTransition(double percent) {
    if (!isRunning()) {
        return;
    }
    // Values outside the range stick to the ends, so 1.3 counts as 1.
    percent_ = std::clamp(percent, 0.0, 1.0);
    context_->updateInteractiveTransition(percent_);
    apply(percent_);
}

void PercentDrivenInteractiveTransition::finishInteractiveTransition() {
    if (isRunning()) {
        // The context is told the outcome before end() posts the completions, so it is already
        // recorded there when they run. Cancelling keeps the same order.
        context_->finishInteractiveTransition();
        end(true);
    }
}

void PercentDrivenInteractiveTransition::cancelInteractiveTransition() {
    if (isRunning()) {
        context_->cancelInteractiveTransition();
        end(false);
    }
}

void PercentDrivenInteractiveTransition::end(bool finished) {
    ended_ = true;
    percent_ = finished ? 1 : 0;
    apply(percent_);
    // The list is emptied as it is read, so no completion is posted twice.
    for (auto& held : std::exchange(completions_, {})) {
        MainLoop::main().post([held = std::move(held)] {
            // The owner is checked when the posted call runs, not when it is posted; if it is gone
            // by then, its completion is dropped.
            if (const auto alive = held.owner.lock()) {
                // Passes true after a cancel as well: the flag says that the animation ended, not
                // that the transition went through.
                held.completion(true);
            }
        });
    }
}

}  // namespace parlivo::ui
