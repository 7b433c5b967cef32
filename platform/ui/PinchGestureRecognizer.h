#pragma once

#include <optional>

#include "platform/ui/GestureRecognizer.h"

namespace parlivo::ui {

// Recognises two fingers moving apart or together. `scale` is relative to the fingers' first
// distance; an action may reset it to 1 to read the change step by step.
class PinchGestureRecognizer : public GestureRecognizer {
  public:
    PinchGestureRecognizer() = default;

    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    // Scale change per second over the whole pinch (taken as a quarter of a second).
    double velocity() const { return velocity_; }

    // Pinches about `center` (the view's centre by default) until the fingers' distance is
    // `scale` times the first one, in two equal steps: Began, Changed, Ended.
    bool simulatePinch(double scale, std::optional<Point> center = {});

    std::string kindName() const override { return "pinch"; }

  private:
    double scale_ = 1;
    double velocity_ = 0;
};

}  // namespace parlivo::ui
