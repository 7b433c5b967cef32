#pragma once

#include <memory>

#include "platform/ui/Button.h"

namespace parlivo {

// A button that takes touches up to 20 points outside its edges, whatever its state.
class KOVAMarginButton : public ui::Button {
  public:
    using ui::Button::Button;
    static std::shared_ptr<KOVAMarginButton> create(const ui::Rect& frame = {}) {
        return ui::make<KOVAMarginButton>(Type::Custom, frame);
    }

    std::shared_ptr<ui::View> hitTest(ui::Point point) override;
};

}  // namespace parlivo
