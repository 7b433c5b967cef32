#pragma once

#include <optional>

#include "platform/ui/View.h"

namespace parlivo::ui {

// The toolkit's progress view: a bar filled to the progress (a float kept within 0 … 1), two
// points high whatever frame it is given. (The application has a ProgressView of its own.)
class ProgressBar : public View {
  public:
    enum class Style { Default, Bar };

    explicit ProgressBar(const Rect& frame = {});
    static std::shared_ptr<ProgressBar> create(const Rect& frame = {}) { return make<ProgressBar>(frame); }
    std::string kindName() const override { return "ProgressBar"; }
    void describe(ViewDescription& description) const override;

    float progress() const { return progress_; }
    // Clamped to 0 … 1; not a number reads as 0.
    void setProgress(float progress);
    void setProgress_animated(float progress, bool animated);
    Style progressViewStyle() const { return style_; }
    void setProgressViewStyle(Style style) { style_ = style; }
    const std::optional<Color>& progressTintColor() const { return progressTintColor_; }
    void setProgressTintColor(std::optional<Color> color);
    const std::optional<Color>& trackTintColor() const { return trackTintColor_; }
    void setTrackTintColor(std::optional<Color> color);

    static constexpr double kHeight = 2;
    // The bar keeps its fixed height.
    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size size) const override;
    // The track, then the filled part.
    void drawRect(GraphicsContext& context, const Rect& rect) override;

  private:
    float progress_ = 0;
    Style style_ = Style::Default;
    std::optional<Color> progressTintColor_;
    std::optional<Color> trackTintColor_;
};

}  // namespace parlivo::ui
