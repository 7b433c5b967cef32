#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace parlivo {

// A self-sizing badge drawn in code: a red dot for an empty text; otherwise a round (value
// below 10) or capsule mark in `badgeBackgroundColor` inside a white ring, with the text
// centred in it. Only setBadgeValue resizes it; colours and font apply at the next redraw.
class KOVABadgeView : public ui::View {
  public:
    // initWithFrame: the defaults, on a clear background.
    explicit KOVABadgeView(const ui::Rect& frame = {});

    // A badge at (0, 0) sized for the text; none counts as the empty text.
    static std::shared_ptr<KOVABadgeView> viewWithBadgeTip(const std::optional<std::string>& tip);

    std::string kindName() const override { return "KOVABadgeView"; }
    void describe(ui::ViewDescription& description) const override;

    const std::string& badgeValue() const { return badgeValue_; }
    // Stores the text, takes its paddings and frame (origin kept) and redraws.
    void setBadgeValue(const std::string& value);

    // Red until set; none draws neither fill nor ring.
    std::optional<ui::Color> badgeBackgroundColor() const;
    void setBadgeBackgroundColor(std::optional<ui::Color> color);
    ui::Color badgeTextColor() const;
    void setBadgeTextColor(const ui::Color& color);
    const ui::Font& badgeTextFont() const { return badgeTextFont_; }
    void setBadgeTextFont(const ui::Font& font) { badgeTextFont_ = font; }
    double badgeTopPadding() const { return badgeTopPadding_; }
    void setBadgeTopPadding(double padding) { badgeTopPadding_ = padding; }
    double badgeLeftPadding() const { return badgeLeftPadding_; }
    void setBadgeLeftPadding(double padding) { badgeLeftPadding_ = padding; }
    double whiteCircleWidth() const { return whiteCircleWidth_; }
    void setWhiteCircleWidth(double width) { whiteCircleWidth_ = width; }

    // The text's size in the badge font, its width at least its height; zero for "".
    ui::Size badgeSizeWithStr(const std::string& text) const;
    // The view's origin with the size the text needs inside the paddings and the ring.
    ui::Rect frameWithStr(const std::string& text) const;

    void drawRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
    void drawWithContent_context(const ui::Rect& rect, ui::GraphicsContext& context);
    void drawWithOutContent_context(const ui::Rect& rect, ui::GraphicsContext& context);

  private:
    // One ellipse over the rectangle for a value below 10, else a capsule.
    ui::Path shapeInRect(const ui::Rect& rect) const;

    std::string badgeValue_;
    mutable std::mutex colorMutex_;
    std::optional<ui::Color> badgeBackgroundColor_;
    ui::Color badgeTextColor_;
    ui::Font badgeTextFont_;
    double badgeTopPadding_ = 0;
    double badgeLeftPadding_ = 0;
    double whiteCircleWidth_ = 2;
};

}  // namespace parlivo
