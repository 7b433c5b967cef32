#pragma once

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
    // Began after the first step, Changed after each further one, Ended at the end.
    bool simulatePan(Point start, Point translation, int steps = 2);

    std::string kindName() const override { return "pan"; }

  private:
    Point translation_;
    Point velocity_;
};

}  // namespace parlivo::ui
