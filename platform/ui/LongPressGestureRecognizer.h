#pragma once

#include <functional>
#include <optional>

#include "platform/ui/GestureRecognizer.h"

namespace parlivo::ui {

// Recognises a finger held still for at least the minimum press duration (0.5 s).
class LongPressGestureRecognizer : public GestureRecognizer {
  public:
    LongPressGestureRecognizer() = default;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }

    // Holds for `duration` seconds (the minimum by default) at `location` (the view's centre
    // by default): Began then Ended. A shorter hold is not recognised. No clock is involved:
    // `whileHeld`, when given, runs between the two with the finger still down.
    bool simulateLongPress(std::optional<Point> location = {}, std::optional<double> duration = {},
                           const std::function<void()>& whileHeld = {});

    std::string kindName() const override { return "longPress"; }

  private:
    double minimumPressDuration_ = 0.5;
};

}  // namespace parlivo::ui
