#pragma once

#include <optional>

#include "platform/ui/Control.h"

namespace parlivo::ui {

// An on/off switch, 51 × 31 points whatever frame it is given. A tap toggles it and sends
// ValueChanged; setOn does not send anything.
class Switch : public Control {
  public:
    explicit Switch(const Rect& frame = {});
    static std::shared_ptr<Switch> create(const Rect& frame = {}) { return make<Switch>(frame); }
    std::string kindName() const override { return "Switch"; }
    void describe(ViewDescription& description) const override;

    static constexpr Size kSize{51, 31};

    bool isOn() const { return on_; }
    void setOn(bool on) { on_ = on; }
    void setOn_animated(bool on, bool animated);
    const std::optional<Color>& onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::optional<Color> color) { onTintColor_ = std::move(color); }
    const std::optional<Color>& thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(std::optional<Color> color) { thumbTintColor_ = std::move(color); }

    // The switch keeps its fixed size.
    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size size) const override;

  protected:
    void touchEndedInside(const Touch& touch) override;

  private:
    bool on_ = false;
    std::optional<Color> onTintColor_;
    std::optional<Color> thumbTintColor_;
};

}  // namespace parlivo::ui
