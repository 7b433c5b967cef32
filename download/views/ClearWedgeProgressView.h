#pragma once

#include <string>

#include "platform/widgets/ProgressDrawView.h"

namespace parlivo {

// A green pie slice on a clear background, with the percentage (or "解压中" once complete) in
// black in the middle.
class ClearWedgeProgressView : public ProgressDrawView {
  public:
    explicit ClearWedgeProgressView(const ui::Rect& frame = {});
    std::string kindName() const override { return "ClearWedgeProgressView"; }

    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
};

}  // namespace parlivo
