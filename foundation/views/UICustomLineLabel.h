#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/Label.h"

namespace parlivo {

// A label with a one-point bar as wide as its text on one line (also when the text wraps or is
// cut), placed under the text's horizontal alignment: near the top, through the middle or near
// the bottom (strike-through prices, underlined links).
class UICustomLineLabel : public ui::Label {
  public:
    // The bar's place (lineType): none, 2 points from the top, half the height, 2 points from
    // the bottom; any other value draws it at the very top.
    static constexpr std::int32_t LineTypeNone = 0;
    static constexpr std::int32_t LineTypeUp = 1;
    static constexpr std::int32_t LineTypeMiddle = 2;
    static constexpr std::int32_t LineTypeDown = 3;

    using Label::Label;
    static std::shared_ptr<UICustomLineLabel> create(const ui::Rect& frame = {}) {
        return ui::make<UICustomLineLabel>(frame);
    }

    std::int32_t lineType() const { return lineType_; }
    void setLineType(std::int32_t type);
    // The bar's colour, opaque whatever its alpha. Without one, or with a grey colour (white
    // level and alpha only), the bar takes the text's colour.
    const std::optional<ui::Color>& lineColor() const { return lineColor_; }
    void setLineColor(std::optional<ui::Color> color);

    void drawTextInRect(ui::GraphicsContext& context, const ui::Rect& rect) override;

  private:
    std::int32_t lineType_ = LineTypeNone;
    std::optional<ui::Color> lineColor_;
};

}  // namespace parlivo
