#pragma once

#include <memory>
#include <string>

#include "platform/ui/PanGestureRecognizer.h"

namespace parlivo::ui {

// The delegate of a scroll view's own pan, which may have the pan wait for other recognisers.
class ScrollPanGestureRecognizerDelegate : public GestureRecognizerDelegate {
  public:
    // Asked when the pan and `otherGestureRecognizer` (on a view inside the scroll view)
    // compete for one touch sequence: whether the pan begins only once the other has failed.
    virtual bool gestureRecognizer_shouldRequireFailureOfGestureRecognizer(
        GestureRecognizer& recognizer, GestureRecognizer& otherGestureRecognizer) {
        (void)recognizer;
        (void)otherGestureRecognizer;
        return false;
    }
};

// The pan a scroll view drags itself with, for a scroll view given one (added to it like any
// recogniser). It begins on a drag's first movement, so a drag along its scroll view is the
// scroll view's ahead of the recognisers of the views inside it, except those its delegate has
// it wait for to fail, which are offered the drag first. The touch dispatch performs it by
// dragging the scroll view.
class ScrollPanGestureRecognizer : public PanGestureRecognizer {
  public:
    std::string kindName() const override { return "scrollPan"; }

    // Whether this pan waits for `other` to fail, as its delegate answers.
    bool requiresFailureOf(GestureRecognizer& other) {
        const auto rule = std::dynamic_pointer_cast<ScrollPanGestureRecognizerDelegate>(delegate());
        return rule && rule->gestureRecognizer_shouldRequireFailureOfGestureRecognizer(*this, other);
    }
};

}  // namespace parlivo::ui
