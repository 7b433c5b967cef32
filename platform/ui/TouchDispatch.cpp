#include "platform/ui/TouchDispatch.h"

#include "platform/ui/Control.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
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

// Offers the gesture to the recognisers of kind R on `view` that accept a touch on the hit
// view; `perform` tries one (with the location in `view`) and answers whether it recognised.
template <class R, class Perform>
std::shared_ptr<GestureRecognizer> offer(View& view, const Hit& hit, Perform perform) {
    const auto recognizers = view.gestureRecognizers();
    for (const auto& candidate : recognizers) {
        const auto recognizer = std::dynamic_pointer_cast<R>(candidate);
        if (recognizer && recognizer->acceptsTouchOn(*hit.view) &&
            perform(*recognizer, hit.touch.locationInView(&view))) {
            return recognizer;
        }
    }
    return nullptr;
}

void deliverTouches(const Hit& hit, const std::shared_ptr<GestureRecognizer>& recognizer) {
    hit.view->touchesBegan_withEvent(hit.touch);
    if (recognizer && recognizer->cancelsTouchesInView()) {
        hit.view->touchesCancelled_withEvent(hit.touch);
    } else {
        hit.view->touchesEnded_withEvent(hit.touch);
    }
}

// A gesture taken by a recogniser of kind R on the way up, else by the nearest scroll view
// for which `scroll` answers true.
template <class R, class Perform, class Scroll>
TouchDispatch::Result continuousGesture(View& root, Point point, Perform perform, Scroll scroll) {
    const Hit hit = hitTest(root, point, 1);
    TouchDispatch::Result result{hit.view, nullptr, nullptr};
    if (!hit.view) {
        return result;
    }
    for (const auto& view : chainOf(hit, root)) {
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
    if ((drag.x == 0 || !scrollView.canScrollHorizontally()) &&
        (drag.y == 0 || !scrollView.canScrollVertically())) {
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
    for (const auto& view : chainOf(hit, root)) {
        result.recognizer = offer<LongPressGestureRecognizer>(
            *view, hit, [&](LongPressGestureRecognizer& recognizer, Point at) {
                return recognizer.simulateLongPress(at, duration, whileHeld);
            });
        if (result.recognizer) {
            break;
        }
    }
    deliverTouches(hit, result.recognizer);
    return result;
}

TouchDispatch::Result TouchDispatch::swipe(View& root, Point point,
                                           SwipeGestureRecognizer::Direction direction, double distance) {
    const Point drag = dragFor(direction, distance);
    return continuousGesture<SwipeGestureRecognizer>(
        root, point,
        [&](SwipeGestureRecognizer& recognizer, Point at) { return recognizer.simulateSwipe(direction, at); },
        [&](ScrollView& scrollView) { return dragScrollView(scrollView, drag); });
}

TouchDispatch::Result TouchDispatch::pan(View& root, Point point, Point translation,
                                         const std::function<void()>& whileHeld) {
    const Point drag{-translation.x, -translation.y};
    return continuousGesture<PanGestureRecognizer>(
        root, point,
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
        root, point,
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
    Result result{hit.view, nullptr, nullptr};
    if (!hit.view) {
        return result;
    }
    const auto keepAlive = hit.view;
    hit.view->touchesBegan_withEvent(hit.touch);
    whileHeld();
    hit.view->touchesEnded_withEvent(hit.touch);
    return result;
}

}  // namespace parlivo::ui
