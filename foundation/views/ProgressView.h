#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace parlivo {

// A capsule progress bar: an outlined capsule holding a track whose filled part grows with the
// progress. The filled part is never narrower than a circle, so zero progress still shows a dot.
class ProgressView : public ui::View {
  public:
    explicit ProgressView(const ui::Rect& frame = {});
    static std::shared_ptr<ProgressView> create(const ui::Rect& frame = {}) {
        return ui::make<ProgressView>(frame);
    }
    std::string kindName() const override { return "ProgressView"; }

    // 0 … 1: values below are stored as 0, above as 1; a value that is not a number as 0.
    float progress() const { return progress_; }
    void setProgress(float progress);

    // The filled part: FFB300 until set.
    const ui::Color& innerColor() const { return innerColor_; }
    void setInnerColor(const ui::Color& color);
    // The outline: black until set.
    const ui::Color& outerColor() const { return outerColor_; }
    void setOuterColor(const ui::Color& color);
    // The empty track: clear until set.
    const ui::Color& emptyColor() const { return emptyColor_; }
    void setEmptyColor(const ui::Color& color);

    void describe(ui::ViewDescription& description) const override;
    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;

  private:
    float progress_ = 0;
    ui::Color innerColor_;
    ui::Color outerColor_ = ui::Color::blackColor();
    ui::Color emptyColor_ = ui::Color::clearColor();
};

}  // namespace parlivo
