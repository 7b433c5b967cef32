#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Button.h"

namespace parlivo {

// A full-width coloured button of a card: 0 red, 1 blue; any other style shows no background.
class KOVAColorButton : public ui::Button {
  public:
    enum Style : std::int64_t { Red = 0, Blue = 1 };

    using Button::Button;
    std::string kindName() const override { return "KOVAColorButton"; }

    std::int64_t style() const { return style_; }
    void setStyle(std::int64_t style);
    // Applies the background images of the style.
    void reset();
    // The offered width less 20 points, 45 high.
    ui::Size sizeThatFits(ui::Size size) const override;

  protected:
    void setUp() override;

  private:
    std::int64_t style_ = Red;
};

}  // namespace parlivo
