#pragma once

#include <optional>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace parlivo::ui {

// A value between a minimum and a maximum (0 … 1 by default) chosen along a track. A touch
// lifted inside sets the value from where it is along the width and sends ValueChanged;
// setValue sends nothing. Values are floats, as on the platform.
class Slider : public Control {
  public:
    explicit Slider(const Rect& frame = {});
    static std::shared_ptr<Slider> create(const Rect& frame = {}) { return make<Slider>(frame); }
    std::string kindName() const override { return "Slider"; }
    void describe(ViewDescription& description) const override;

    float value() const { return value_; }
    // Clamped to minimum … maximum.
    void setValue(float value);
    void setValue_animated(float value, bool animated);
    float minimumValue() const { return minimumValue_; }
    // The value and the maximum follow a minimum above them.
    void setMinimumValue(float value);
    float maximumValue() const { return maximumValue_; }
    void setMaximumValue(float value);
    // When false, ValueChanged is sent only when the finger lifts (the same here).
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    const std::optional<Color>& minimumTrackTintColor() const { return minimumTrackTintColor_; }
    void setMinimumTrackTintColor(std::optional<Color> color) { minimumTrackTintColor_ = std::move(color); }
    const std::optional<Color>& maximumTrackTintColor() const { return maximumTrackTintColor_; }
    void setMaximumTrackTintColor(std::optional<Color> color) { maximumTrackTintColor_ = std::move(color); }
    const std::optional<Color>& thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(std::optional<Color> color) { thumbTintColor_ = std::move(color); }
    ImagePtr thumbImage() const { return thumbImage_; }
    void setThumbImage_forState(ImagePtr image, unsigned state);
    void setMinimumTrackImage_forState(ImagePtr image, unsigned state);
    void setMaximumTrackImage_forState(ImagePtr image, unsigned state);

    // Sets the value as a finger would (and sends ValueChanged when it changed).
    void slideTo(float value);

    Size sizeThatFits(Size size) const override;

  protected:
    void touchEndedInside(const Touch& touch) override;

  private:
    float value_ = 0;
    float minimumValue_ = 0;
    float maximumValue_ = 1;
    bool continuous_ = true;
    std::optional<Color> minimumTrackTintColor_;
    std::optional<Color> maximumTrackTintColor_;
    std::optional<Color> thumbTintColor_;
    ImagePtr thumbImage_;
    ImagePtr minimumTrackImage_;
    ImagePtr maximumTrackImage_;
};

}  // namespace parlivo::ui
