/*
 * Keeps a value inside a range and moves it by touch. Every change of value_ goes through
 * setValue, which clamps; slideTo adds the ValueChanged event, and touchEndedInside works out the
 * value to pass to it.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Text.h"
#include "platform/ui/Touch.h"

namespace parlivo::ui {

Slider::Slider(const Rect& frame) : Control(frame) {}

void Slider::setValue(float value) {
    // NaN is caught first because clamp would let it through. Clamp also needs minimum <= maximum,
    // which both range setters keep.
    value_ = std::isnan(value) ? minimumValue_ : std::clamp(value, minimumValue_, maximumValue_);
    setNeedsDisplay();
}

void Slider::setValue_animated(float value, bool animated) {
    (void)animated;
    setValue(value);
}

void Slider::setMinimumValue(float value) {
    minimumValue_ = value;
    // With a range of 0 to 1, a minimum of 2 lifts the maximum to 2, and setting the value again
    // brings it to 2 as well.
    maximumValue_ = std::max(maximumValue_, value);
    setValue(value_);
}

void Slider::setMaximumValue(float value) {
    maximumValue_ = value;
    minimumValue_ = std::min(minimumValue_, value);
    setValue(value_);
}

void Slider::setThumbImage_forState(ImagePtr image, unsigned state) {
    if (state == ControlStateNormal) {
        thumbImage_ = std::move(image);
    }
}

void Slider::setMinimumTrackImage_forState(ImagePtr image, unsigned state) {
    if (state == ControlStateNormal) {
        minimumTrackImage_ = std::move(image);
    }
}

void Slider::setMaximumTrackImage_forState(ImagePtr image, unsigned state) {
    if (state == ControlStateNormal) {
        maximumTrackImage_ = std::move(image);
    }
}

void Slider::slideTo(float value) {
    const float before = value_;
    setValue(value);
    // Compared after clamping, so sliding past an end already reached sends nothing.
    if (value_ != before) {
        sendActionsForControlEvents(ValueChanged);
    }
}

Size Slider::sizeThatFits(Size size) const {
    return {size.width, 31};
}

void Slider::touchEndedInside(const Touch& touch) {
    const double width = bounds().size.width;
    // At x = 50 of 200 the fraction is 0.25, which in a range of 0 to 10 gives 2.5. A slider
    // without width gives the minimum.
    const double fraction = width > 0 ? std::clamp(touch.locationInView(this).x / width, 0.0, 1.0) : 0.0;
    slideTo(minimumValue_ + static_cast<float>(fraction) * (maximumValue_ - minimumValue_));
}

void Slider::describe(ViewDescription& description) const {
    Control::describe(description);
    description.states.push_back(text::format("value=%g", static_cast<double>(value_)));
}

}  // namespace parlivo::ui
