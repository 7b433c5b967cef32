#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/SwipeGestureRecognizer.h"

namespace parlivo::ui {

class GestureRecognizer;
class ScrollView;
class View;

// Delivers a finger's gestures to a tree of views as the screen would, through real hit
// testing: a point that hits nothing (hidden, transparent, non-interactive or outside its
// parents) reaches nothing. The driver uses it; points are in the root's coordinates.
//
// The gesture recognisers that may take a gesture are those of the view hit and of its
// ancestors, nearest first, in the order they were added. An enabled control on the way up
// keeps a tap for itself from the recognisers of its ancestors (a button inside a tappable
// panel still works), as on the platform. When the nearest scroll view that a swipe or pan
// moves has a pan of its own (ScrollPanGestureRecognizer), that pan begins on the first
// movement: the drag is the scroll view's, after only the recognisers inside it that its pan
// waits for have been offered it and failed.
class TouchDispatch {
  public:
    struct Result {
        // The view hit, or null.
        std::shared_ptr<View> view;
        // The recogniser that took the gesture, or null when the touches went to the views.
        std::shared_ptr<GestureRecognizer> recognizer;
        // The scroll view that took a swipe, pan or pinch, or null.
        std::shared_ptr<ScrollView> scrollView;
    };

    // A tap (or `taps` taps at once): a tap recogniser asking for that many taps takes it (and
    // the view hit sees the touch begin and be cancelled when the recogniser cancels touches);
    // otherwise the view hit receives touchesBegan_withEvent and touchesEnded_withEvent (a
    // control sends its events; unhandled touches travel up the responder chain).
    static Result tap(View& root, Point point, int taps = 1);
    // A long press of `duration` seconds; only a long-press recogniser takes it. `whileHeld`
    // runs once the recogniser has begun, with the finger still down.
    static Result longPress(View& root, Point point, double duration = 0.5,
                            const std::function<void()>& whileHeld = {});
    // A swipe from `point` over `distance` points: a swipe recogniser for the direction takes
    // it; otherwise the nearest scroll view that scrolls along it is dragged by the distance
    // (swiping left moves the content left, so the offset grows).
    static Result swipe(View& root, Point point, SwipeGestureRecognizer::Direction direction,
                        double distance = 100);
    // A drag by `translation`: a pan recogniser takes it, else the nearest scrolling scroll view
    // is dragged. `whileHeld` runs with the finger still down at the end of the drag.
    static Result pan(View& root, Point point, Point translation,
                      const std::function<void()>& whileHeld = {});
    // A pinch to `scale`: a pinch recogniser takes it, else the nearest scroll view that zooms.
    static Result pinch(View& root, Point point, double scale);
    // A finger put down on the view hit and kept there while `whileHeld` runs, then lifted at
    // the same point: the view sees touchesBegan_withEvent, then touchesEnded_withEvent (a
    // control sends TouchDown, then TouchUpInside). No recogniser takes it.
    static Result hold(View& root, Point point, const std::function<void()>& whileHeld);
    // A finger put down and lifted after `duration` seconds, which `whileHeld` lets pass: a
    // long-press recogniser on the way up whose minimum the duration reaches takes it, as
    // longPress; otherwise the view hit feels it as hold.
    static Result press(View& root, Point point, double duration, const std::function<void()>& whileHeld);
};

}  // namespace parlivo::ui
