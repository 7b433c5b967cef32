#pragma once

#include <optional>

#include "platform/ui/View.h"

namespace parlivo::ui {

// A spinner. Stopped at first; with hidesWhenStopped (true by default) it is hidden while
// stopped. Made 20 × 20 points (37 × 37 for the large style); the spinner is drawn at the
// centre of whatever frame it is given later.
class ActivityIndicator : public View {
  public:
    enum class Style { WhiteLarge, White, Gray };

    explicit ActivityIndicator(Style style = Style::White);
    static std::shared_ptr<ActivityIndicator> create(Style style = Style::White) {
        return make<ActivityIndicator>(style);
    }
    std::string kindName() const override { return "ActivityIndicator"; }
    void describe(ViewDescription& description) const override;

    Style activityIndicatorViewStyle() const { return style_; }
    void setActivityIndicatorViewStyle(Style style);
    const std::optional<Color>& color() const { return color_; }
    void setColor(std::optional<Color> color) { color_ = std::move(color); }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    Size sizeThatFits(Size size) const override;

  private:
    Size styleSize() const;

    Style style_;
    std::optional<Color> color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace parlivo::ui
