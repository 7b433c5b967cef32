/*
 * Lays text out through TextLayout and draws it line by line, shrinking the font to fit when
 * asked. content supplies the text in attributed form, fittingFontSize finds a size by trying
 * layouts, and layoutInBounds does one layout at a given size; drawing, the text rectangle and the
 * displayed-state queries build on these. No layout is cached, so each query lays the text out
 * again. Of the setters here, those that can change the text's size go through textChanged, and
 * the others only ask for a redraw.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace parlivo::ui {

namespace {

constexpr double kShrinkStep = 0.5;

// The attributed text with every font scaled by `factor` (shrinking).
AttributedString scaled(const AttributedString& text, double factor) {
    // An unshrunk label divides its font size by itself, which gives exactly 1, so the usual case
    // skips the work on runs.
    if (factor == 1) {
        return text;
    }
    AttributedString result = text;
    for (const auto& run : text.runs()) {
        // Runs without a font of their own are left alone, since the base font handed to the
        // layout is already scaled.
        if (run.attributes.font) {
            TextAttributes attributes;
            attributes.font = run.attributes.font->fontWithSize(run.attributes.font->pointSize() * factor);
            result.addAttributes(attributes, run.range);
        }
    }
    return result;
}

double lineX(const Rect& rect, double lineWidth, TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center:
            return rect.minX() + (rect.width() - lineWidth) / 2;
        case TextAlignment::Right:
            return rect.maxX() - lineWidth;
        // Natural alignment ends up here too and starts at the left edge.
        default:
            return rect.minX();
    }
}

}  // namespace

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
    text_ = std::move(text);
    // content prefers the attributed text when there is one, so a leftover would hide the new
    // plain text.
    attributedText_.reset();
    textChanged();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    // The characters are copied before the next line moves the text away. No value clears both
    // forms.
    text_ = text ? text->string() : std::string();
    attributedText_ = std::move(text);
    textChanged();
}

void Label::setFont(const Font& font) {
    // The font it has changes nothing, and marks nothing: the navigation bar sets its title's
    // font on each of its layouts, which would otherwise mark the bar for another, for ever.
    if (font == font_) {
        return;
    }
    font_ = font;
    textChanged();
}

void Label::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled) {
    enabled_ = enabled;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    // A negative count becomes 0, which means no limit.
    numberOfLines_ = std::max(lines, 0);
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    textChanged();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSizeToFitWidth_ = adjusts;
    textChanged();
}

void Label::setMinimumScaleFactor(double factor) {
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
    textChanged();
}

void Label::textChanged() {
    setNeedsDisplay();
    // The text's size may have changed, so the parent gets a chance to place the label again;
    // without a parent only the redraw remains.
    if (const auto parent = superview()) {
        parent->setNeedsLayout();
    }
}

AttributedString Label::content() const {
    return attributedText_ ? *attributedText_ : AttributedString(text_);
}

TextLayoutResult Label::layoutInBounds(const Rect& rect, int numberOfLines, double fontSize) const {
    // A font of size 0 keeps the factor at 1 instead of dividing by zero.
    const double factor = font_.pointSize() > 0 ? fontSize / font_.pointSize() : 1;
    return TextLayout::layout(scaled(content(), factor), font_.fontWithSize(fontSize),
                              {rect.width(), rect.height()}, numberOfLines, lineBreakMode_);
}

double Label::fittingFontSize() const {
    const double size = font_.pointSize();
    // A minimum factor of 1 leaves no range to search, and empty text needs no shrinking.
    if (!adjustsFontSizeToFitWidth_ || minimumScaleFactor_ <= 0 || minimumScaleFactor_ >= 1 ||
        text_.empty()) {
        return size;
    }
    const double smallest = size * minimumScaleFactor_;
    // With size 17 and factor 0.9 the smallest is 15.3: the loop tries 17, 16.5, 16 and 15.5, then
    // 15.3 is returned without a trial layout.
    for (double candidate = size; candidate > smallest; candidate -= kShrinkStep) {
        if (!layoutInBounds(bounds(), numberOfLines_, candidate).truncated) {
            return candidate;
        }
    }
    return smallest;
}

Size Label::sizeThatFits(Size size) const {
    double width = size.width > 0 ? size.width : preferredMaxLayoutWidth_;
    if (numberOfLines_ == 1) {
        width = 0;  // one line is as wide as its text
    }
    // Measures at the label's full font size, without shrinking. The height of 0 stands for no
    // limit.
    const auto layout = TextLayout::layout(content(), font_, {width, 0}, numberOfLines_, lineBreakMode_);
    return {std::ceil(layout.size.width), std::ceil(layout.size.height)};
}

Rect Label::textRectForBounds_limitedToNumberOfLines(const Rect& bounds, int numberOfLines) const {
    // The font size is fitted to the label's own bounds and line limit, even when the caller
    // passes others.
    const auto layout = layoutInBounds(bounds, numberOfLines, fittingFontSize());
    const Rect b = bounds.standardized();
    return {b.origin,
            {std::min(std::ceil(layout.size.width), b.width()),
             std::min(std::ceil(layout.size.height), b.height())}};
}

void Label::drawTextInRect(GraphicsContext& context, const Rect& rect) {
    const double fontSize = fittingFontSize();
    const auto layout = layoutInBounds(rect, numberOfLines_, fontSize);
    const AttributedString text = content();
    const Color baseColor = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
    const Font baseFont = font_.fontWithSize(fontSize);
    const double factor = font_.pointSize() > 0 ? fontSize / font_.pointSize() : 1;
    // A layout 20 high in a rect 50 high starts 15 below its top; text taller than the rect starts
    // above it by half the excess.
    double y = rect.minY() + (rect.height() - layout.size.height) / 2;
    for (const TextLine& line : layout.lines) {
        // Each line is drawn in one call, with the font, colour and alignment found at its first
        // character.
        const TextAttributes attributes = text.attributesAtIndex(line.range.location);
        const Font lineFont =
            attributes.font ? attributes.font->fontWithSize(attributes.font->pointSize() * factor) : baseFont;
        // While highlighted, the highlight colour also overrides colours set in the attributed
        // text.
        const Color color = attributes.foregroundColor && !(highlighted_ && highlightedTextColor_)
                                ? *attributes.foregroundColor
                                : baseColor;
        const TextAlignment alignment = attributes.alignment.value_or(alignment_);
        const double x = lineX(rect, line.width, alignment);
        context.drawText(line.text, {x, y, line.width, line.height}, lineFont, color, alignment);
        for (const auto& attachment : line.attachments) {
            // Attachment rects are relative to the line's origin, so they are shifted to where the
            // line was drawn.
            context.drawImage(attachment.image, attachment.rect.offsetBy(x, y));
        }
        y += line.height + attributes.lineSpacing.value_or(0);
    }
}

void Label::drawRect(GraphicsContext& context, const Rect& rect) {
    drawTextInRect(context, rect);
}

double Label::displayedFontSize() const {
    return fittingFontSize();
}

std::vector<std::string> Label::displayedLines() const {
    std::vector<std::string> lines;
    for (const TextLine& line : layoutInBounds(bounds(), numberOfLines_, fittingFontSize()).lines) {
        lines.push_back(line.text);
    }
    return lines;
}

bool Label::isTruncated() const {
    return layoutInBounds(bounds(), numberOfLines_, fittingFontSize()).truncated;
}

void Label::describe(ViewDescription& description) const {
    View::describe(description);
    if (!text_.empty()) {
        description.texts.push_back(text_);  // an attributed text's characters too
    }
}

}  // namespace parlivo::ui
