#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/View.h"

namespace parlivo::ui {

// A view that shows read-only text: plain (one font and colour) or attributed (fonts and
// colours over UTF-16 ranges). Text is laid out by the font model (TextLayout) in the label's
// bounds and centred vertically, one line by default. It does not take user interaction.
//
// Setting the plain text replaces the attributed text by the text in the label's font and
// colour; setting the attributed text sets the plain text to its characters.
class Label : public View {
  public:
    explicit Label(const Rect& frame = {});
    static std::shared_ptr<Label> create(const Rect& frame = {}) { return make<Label>(frame); }
    std::string kindName() const override { return "Label"; }
    void describe(ViewDescription& description) const override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Null when the text was set plainly.
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<AttributedString> text);

    // The system font of 17 points until set.
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    // Opaque black until set.
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> color) { highlightedTextColor_ = std::move(color); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // Greyed out when false.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many as fit the bounds; 1 by default.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    // TruncateTail by default.
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);

    // Shrinking: when the text does not fit the bounds in the allowed lines, the font is made
    // smaller in steps of 0.5 points, down to minimumScaleFactor × its size, and the largest
    // size that fits is used; if none fits, the smallest is used and the text is truncated.
    // A factor of 0 (the default) means the font's own size is the smallest: no shrinking.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);

    // The width that multi-line text wraps at when the label measures itself (0: none).
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width) { preferredMaxLayoutWidth_ = width; }

    // The text's size, rounded up to whole points, when laid out within `size` (a width ≤ 0
    // means no limit) in the allowed lines; the height limit is ignored, as on the platform.
    Size sizeThatFits(Size size) const override;

    // Where the text goes within `bounds` when limited to `numberOfLines` (0: no limit): the
    // bounds' origin and the text's size (rounded up, at most the bounds' size). Subclasses
    // move it (a label with vertical alignment).
    virtual Rect textRectForBounds_limitedToNumberOfLines(const Rect& bounds, int numberOfLines) const;
    // Draws the text into `rect`, centred vertically there; the label's drawRect calls it with
    // its bounds. Subclasses may draw more (lines under the text).
    virtual void drawTextInRect(GraphicsContext& context, const Rect& rect);
    void drawRect(GraphicsContext& context, const Rect& rect) override;

    // What the label shows in its current bounds: the font size used (after shrinking) and the
    // lines with any "…". For snapshots and tests.
    double displayedFontSize() const;
    std::vector<std::string> displayedLines() const;
    bool isTruncated() const;

  private:
    // The text as an attributed text (the plain text in the label's font and colour).
    AttributedString content() const;
    // The font size that fits the bounds (shrinking).
    double fittingFontSize() const;
    TextLayoutResult layoutInBounds(const Rect& rect, int numberOfLines, double fontSize) const;
    void textChanged();

    std::string text_;
    std::optional<AttributedString> attributedText_;
    Font font_;
    Color textColor_ = Color::blackColor();
    std::optional<Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    bool adjustsFontSizeToFitWidth_ = false;
    double minimumScaleFactor_ = 0;
    double preferredMaxLayoutWidth_ = 0;
};

}  // namespace parlivo::ui
