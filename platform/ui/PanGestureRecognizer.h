#pragma once

#include <functional>

#include "platform/ui/GestureRecognizer.h"

namespace parlivo::ui {

// Recognises a finger dragged across the view. The translation is in the coordinates of the
// recogniser's view; an action may reset it with setTranslation (as screens do to read the
// movement step by step).
class PanGestureRecognizer : public GestureRecognizer {
  public:
    PanGestureRecognizer() = default;

    Point translationInView(const View* view) const;
    void setTranslation_inView(Point translation, const View* view);
    // The translation of the whole drag over a quarter of a second, in points per second.
    Point velocityInView(const View* view) const;

    // Drags from `start` (in the view's coordinates) by `translation` in `steps` equal steps:
    // Began after the first step, Changed after each further one, Ended at the end. The
    // delegate decides on the begin with the touch at `start`. `whileHeld` runs with the finger
    // still down at the end, before Ended; a gesture the system cancels meanwhile
    // (cancelBySystem) does not end.
    bool simulatePan(Point start, Point translation, int steps = 2,
                     const std::function<void()>& whileHeld = {});

    std::string kindName() const override { return "pan"; }

  private:
    Point translation_;
    Point velocity_;
};

}  // namespace parlivo::ui
