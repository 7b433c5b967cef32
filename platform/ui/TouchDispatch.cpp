#include "platform/ui/TouchDispatch.h"

#include "platform/ui/Control.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/ScrollPanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

namespace {

// The hit view, and the touch as its responders receive it.
struct Hit {
    std::shared_ptr<View> view;
    Touch touch;
};

Hit hitTest(View& root, Point point, int taps) {
    Hit hit;
    hit.view = root.hitTest(point);
    hit.touch.locationInWindow = root.convertPoint_toView(point, nullptr);
    hit.touch.tapCount = taps;
    hit.touch.view = hit.view;
    return hit;
}

// The ancestors of the hit view (itself first) up to the root.
std::vector<std::shared_ptr<View>> chainOf(const Hit& hit, const View& root) {
    std::vector<std::shared_ptr<View>> chain;
    for (auto view = hit.view; view; view = view->superview()) {
        chain.push_back(view);
        if (view.get() == &root) {
            break;
        }
    }
    return chain;
}

// A scroll view's own pan is the scroll view's drag, never offered as a recogniser.
bool isScrollPan(const GestureRecognizer& candidate) {
    return dynamic_cast<const ScrollPanGestureRecognizer*>(&candidate) != nullptr;
}

// The scroll view's own pan, or null.
std::shared_ptr<ScrollPanGestureRecognizer> scrollPanOf(const ScrollView& scrollView) {
    for (const auto& candidate : scrollView.gestureRecognizers()) {
        if (auto pan = std::dynamic_pointer_cast<ScrollPanGestureRecognizer>(candidate)) {
            return pan;
        }
    }
    return nullptr;
}

// Offers the gesture to the recognisers of kind R on `view` that accept a touch on the hit
// view and that `eligible` admits; `perform` tries one (with the location in `view`) and
// answers whether it recognised.
template <class R, class Perform, class Eligible>
std::shared_ptr<GestureRecognizer> offer(View& view, const Hit& hit, Perform perform, Eligible eligible) {
    const auto recognizers = view.gestureRecognizers();
    for (const auto& candidate : recognizers) {
        const auto recognizer = std::dynamic_pointer_cast<R>(candidate);
        if (recognizer && !isScrollPan(*recognizer) && eligible(*recognizer) &&
            recognizer->acceptsTouchOn(*hit.view) && perform(*recognizer, hit.touch.locationInView(&view))) {
            return recognizer;
        }
    }
    return nullptr;
}

template <class R, class Perform>
std::shared_ptr<GestureRecognizer> offer(View& view, const Hit& hit, Perform perform) {
    return offer<R>(view, hit, perform, [](GestureRecognizer&) { return true; });
}

void deliverTouches(const Hit& hit, const std::shared_ptr<GestureRecognizer>& recognizer) {
    hit.view->touchesBegan_withEvent(hit.touch);
    if (recognizer && recognizer->cancelsTouchesInView()) {
        hit.view->touchesCancelled_withEvent(hit.touch);
    } else {
        hit.view->touchesEnded_withEvent(hit.touch);
    }
}

// The finger kept down on the hit view while `whileHeld` runs.
void holdTouches(const Hit& hit, const std::function<void()>& whileHeld) {
    const auto keepAlive = hit.view;
    hit.view->touchesBegan_withEvent(hit.touch);
    whileHeld();
    hit.view->touchesEnded_withEvent(hit.touch);
}

// The long-press recogniser on the way up that takes a press of `duration`, or null.
std::shared_ptr<GestureRecognizer> offerLongPress(View& root, const Hit& hit, double duration,
                                                  const std::function<void()>& whileHeld) {
    for (const auto& view : chainOf(hit, root)) {
        if (auto recognizer = offer<LongPressGestureRecognizer>(
                *view, hit, [&](LongPressGestureRecognizer& recognizer, Point at) {
                    return recognizer.simulateLongPress(at, duration, whileHeld);
                })) {
            return recognizer;
        }
    }
    return nullptr;
}

// Whether a drag moving the offset by `drag` moves the scroll view along one of its axes.
bool scrollsAlong(const ScrollView& scrollView, Point drag) {
    return (drag.x != 0 && scrollView.canScrollHorizontally()) ||
           (drag.y != 0 && scrollView.canScrollVertically());
}

// The nearest scroll view on the way up that the drag moves, when it has a pan of its own
// taking the touch; null otherwise (a nearer scroll view keeps its drag).
std::shared_ptr<ScrollView> panningScrollView(const std::vector<std::shared_ptr<View>>& chain, const Hit& hit,
                                              Point drag) {
    for (const auto& view : chain) {
        const auto scrollView = std::dynamic_pointer_cast<ScrollView>(view);
        if (!scrollView || !scrollsAlong(*scrollView, drag)) {
            continue;
        }
        const auto pan = scrollPanOf(*scrollView);
        return pan && pan->acceptsTouchOn(*hit.view) ? scrollView : nullptr;
    }
    return nullptr;
}

// A gesture taken by a recogniser of kind R on the way up, else by the nearest scroll view
// for which `scroll` answers true. A scroll view with a pan of its own that the drag moves
// begins first: only the recognisers inside it that its pan waits for are offered before it.
template <class R, class Perform, class Scroll>
TouchDispatch::Result continuousGesture(View& root, Point point, Point drag, Perform perform, Scroll scroll) {
    const Hit hit = hitTest(root, point, 1);
    TouchDispatch::Result result{hit.view, nullptr, nullptr};
    if (!hit.view) {
        return result;
    }
    const auto chain = chainOf(hit, root);
    if (auto panning = panningScrollView(chain, hit, drag)) {
        const auto pan = scrollPanOf(*panning);
        for (const auto& view : chain) {
            if (view == panning) {
                break;
            }
            if (auto recognizer = offer<R>(*view, hit, perform, [&](GestureRecognizer& other) {
                    return pan->requiresFailureOf(other);
                })) {
                result.recognizer = recognizer;
                return result;
            }
        }
        if (scroll(*panning)) {
            result.scrollView = std::move(panning);
        }
        return result;
    }
    for (const auto& view : chain) {
        if (auto recognizer = offer<R>(*view, hit, perform)) {
            result.recognizer = recognizer;
            return result;
        }
        if (auto scrollView = std::dynamic_pointer_cast<ScrollView>(view);
            scrollView && scroll(*scrollView)) {
            result.scrollView = std::move(scrollView);
            return result;
        }
    }
    return result;
}

Point dragFor(SwipeGestureRecognizer::Direction direction, double distance) {
    switch (direction) {
        case SwipeGestureRecognizer::Left:
            return {distance, 0};
        case SwipeGestureRecognizer::Right:
            return {-distance, 0};
        case SwipeGestureRecognizer::Up:
            return {0, distance};
        case SwipeGestureRecognizer::Down:
            return {0, -distance};
    }
    return {0, 0};
}

// A scroll view that scrolls along the drag takes it, also when it is already at its end.
bool dragScrollView(ScrollView& scrollView, Point drag) {
    if (!scrollsAlong(scrollView, drag)) {
        return false;
    }
    scrollView.scrollBy(drag);
    return true;
}

}  // namespace

TouchDispatch::Result TouchDispatch::tap(View& root, Point point, int taps) {
    const Hit hit = hitTest(root, point, taps);
    Result result{hit.view, nullptr, nullptr};
    if (!hit.view) {
        return result;
    }
    const auto keepAlive = hit.view;
    for (const auto& view : chainOf(hit, root)) {
        result.recognizer =
            offer<TapGestureRecognizer>(*view, hit, [&](TapGestureRecognizer& recognizer, Point at) {
                return recognizer.numberOfTapsRequired() == taps && recognizer.simulateTap(at, taps);
            });
        if (result.recognizer) {
            break;
        }
        if (const auto control = std::dynamic_pointer_cast<Control>(view); control && control->isEnabled()) {
            break;  // a working control keeps the tap from its ancestors' recognisers
        }
    }
    deliverTouches(hit, result.recognizer);
    return result;
}

TouchDispatch::Result TouchDispatch::longPress(View& root, Point point, double duration,
                                               const std::function<void()>& whileHeld) {
    const Hit hit = hitTest(root, point, 1);
    Result result{hit.view, nullptr, nullptr};
    if (!hit.view) {
        return result;
    }
    const auto keepAlive = hit.view;
    result.recognizer = offerLongPress(root, hit, duration, whileHeld);
    deliverTouches(hit, result.recognizer);
    return result;
}

TouchDispatch::Result TouchDispatch::swipe(View& root, Point point,
                                           SwipeGestureRecognizer::Direction direction, double distance) {
    const Point drag = dragFor(direction, distance);
    return continuousGesture<SwipeGestureRecognizer>(
        root, point, drag,
        [&](SwipeGestureRecognizer& recognizer, Point at) { return recognizer.simulateSwipe(direction, at); },
        [&](ScrollView& scrollView) { return dragScrollView(scrollView, drag); });
}

TouchDispatch::Result TouchDispatch::pan(View& root, Point point, Point translation,
                                         const std::function<void()>& whileHeld) {
    const Point drag{-translation.x, -translation.y};
    return continuousGesture<PanGestureRecognizer>(
        root, point, drag,
        [&](PanGestureRecognizer& recognizer, Point at) {
            return recognizer.simulatePan(at, translation, 2, whileHeld);
        },
        [&](ScrollView& scrollView) {
            if (!dragScrollView(scrollView, drag)) {
                return false;
            }
            if (whileHeld) {
                whileHeld();
            }
            return true;
        });
}

TouchDispatch::Result TouchDispatch::pinch(View& root, Point point, double scale) {
    return continuousGesture<PinchGestureRecognizer>(
        root, point, Point{0, 0},
        [&](PinchGestureRecognizer& recognizer, Point at) { return recognizer.simulatePinch(scale, at); },
        [&](ScrollView& scrollView) {
            const auto delegate = scrollView.delegate();
            if (!delegate || !delegate->viewForZoomingInScrollView(scrollView)) {
                return false;
            }
            scrollView.pinchBy(scale);
            return true;
        });
}

TouchDispatch::Result TouchDispatch::hold(View& root, Point point, const std::function<void()>& whileHeld) {
    const Hit hit = hitTest(root, point, 1);
    if (hit.view) {
        holdTouches(hit, whileHeld);
    }
    return {hit.view, nullptr, nullptr};
}

TouchDispatch::Result TouchDispatch::press(View& root, Point point, double duration,
                                           const std::function<void()>& whileHeld) {
    const Hit hit = hitTest(root, point, 1);
    Result result{hit.view, nullptr, nullptr};
    if (!hit.view) {
        return result;
    }
    const auto keepAlive = hit.view;
    result.recognizer = offerLongPress(root, hit, duration, whileHeld);
    if (result.recognizer) {
        deliverTouches(hit, result.recognizer);
    } else {
        holdTouches(hit, whileHeld);
    }
    return result;
}

}  // namespace parlivo::ui
