#pragma once

#include <optional>

#include "platform/ui/GestureRecognizer.h"

namespace parlivo::ui {

// Recognises a swipe in one of the directions it allows (right by default).
class SwipeGestureRecognizer : public GestureRecognizer {
  public:
    enum Direction : unsigned {
        Right = 1u << 0,
        Left = 1u << 1,
        Up = 1u << 2,
        Down = 1u << 3,
    };

    SwipeGestureRecognizer() = default;

    unsigned direction() const { return direction_; }
    void setDirection(unsigned direction) { direction_ = direction; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches; }

    // A swipe in `direction` starting at `location` (the view's centre by default), in the
    // view's coordinates. Recognised when the direction is one of those allowed.
    bool simulateSwipe(Direction direction, std::optional<Point> location = {});

    std::string kindName() const override { return "swipe"; }

  private:
    unsigned direction_ = Right;
    int touchesRequired_ = 1;
};

}  // namespace parlivo::ui
