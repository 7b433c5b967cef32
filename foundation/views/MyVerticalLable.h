#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/Label.h"

namespace parlivo {

// A label that puts its text at the top, in the middle or at the bottom of its bounds.
class MyVerticalLable : public ui::Label {
  public:
    static constexpr std::int32_t VerticalAlignmentTop = 0;
    static constexpr std::int32_t VerticalAlignmentMiddle = 1;
    static constexpr std::int32_t VerticalAlignmentBottom = 2;

    using Label::Label;
    static std::shared_ptr<MyVerticalLable> create(const ui::Rect& frame = {}) {
        return ui::make<MyVerticalLable>(frame);
    }

    // Middle until set; any value other than top and bottom reads as middle.
    std::int32_t verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(std::int32_t alignment);

    // The plain label's rectangle with its y moved to the alignment.
    ui::Rect textRectForBounds_limitedToNumberOfLines(const ui::Rect& bounds,
                                                      int numberOfLines) const override;
    void drawTextInRect(ui::GraphicsContext& context, const ui::Rect& rect) override;

  private:
    std::int32_t verticalAlignment_ = VerticalAlignmentMiddle;
};

}  // namespace parlivo
