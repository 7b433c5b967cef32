#pragma once

#include <optional>

#include "platform/ui/GestureRecognizer.h"

namespace parlivo::ui {

// Recognises taps: the number of taps and of fingers it asks for (1 and 1 by default).
class TapGestureRecognizer : public GestureRecognizer {
  public:
    TapGestureRecognizer() = default;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches; }

    // Taps `taps` times (the required number by default) with the required fingers at
    // `location` (the view's centre by default), in the view's coordinates. Recognised when
    // the number of taps is the required one.
    bool simulateTap(std::optional<Point> location = {}, std::optional<int> taps = {});

    std::string kindName() const override { return "tap"; }

  private:
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
};

}  // namespace parlivo::ui
