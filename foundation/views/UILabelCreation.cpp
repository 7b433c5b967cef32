/*
 * Builds labels of several kinds, each fully set up before it is returned. Most start from
 * makeLabel, which sets what they have in common, and then add text, alignment and their own line
 * rules; the bordered label builds on the plain one instead. The label with a bar sets everything
 * itself. Nothing is kept between calls, so every call gives a new label that the caller owns.
 */
#include "foundation/views/UILabelCreation.h"

#include "foundation/views/RoundedBorder.h"

namespace parlivo::UILabelCreation {

namespace {

// Frame, background colour, text colour and font: how every label here begins.
template <class Kind>
std::shared_ptr<Kind> makeLabel(const ui::Rect& frame, std::optional<ui::Color> backgroundColor,
                                const ui::Color& textColor, const ui::Font& font) {
    // Kind must be constructible by ui::make from a frame and have the three setters used below,
    // as ui::Label and classes derived from it do.
    auto label = ui::make<Kind>(frame);
    label->setBackgroundColor(std::move(backgroundColor));
    label->setTextColor(textColor);
    label->setFont(font);
    return label;
}

}  // namespace

std::shared_ptr<ui::Label> createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& textColor,
    const ui::Font& font, ui::TextAlignment alignment, const std::string& text) {
    // The line count and line break mode are not touched here, so this label keeps the class's
    // defaults for both.
    auto label = makeLabel<ui::Label>(frame, std::move(backgroundColor), textColor, font);
    label->setTextAlignment(alignment);
    label->setText(text);
    return label;
}

std::shared_ptr<UICustomLineLabel>
createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_lineType_lineColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& textColor,
    const ui::Font& font, ui::TextAlignment alignment, const std::string& text, std::int32_t lineType,
    std::optional<ui::Color> lineColor) {
    // This create calls the same ui::make as makeLabel, so the label starts out alike; the five
    // shared settings are repeated below.
    auto label = UICustomLineLabel::create(frame);
    // The type is stored as given: a value outside the LineType constants is not rejected, and the
    // drawing code decides what it does.
    label->setLineType(lineType);
    label->setLineColor(std::move(lineColor));
    label->setBackgroundColor(std::move(backgroundColor));
    label->setTextColor(textColor);
    label->setFont(font);
    label->setTextAlignment(alignment);
    label->setText(text);
    return label;
}

std::shared_ptr<MyVerticalLable>
createVerticalLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine_verticalAlignment(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& textColor,
    const ui::Font& font, ui::TextAlignment alignment, const std::string& text, int numberOfLines,
    std::int32_t verticalAlignment) {
    auto label = makeLabel<MyVerticalLable>(frame, std::move(backgroundColor), textColor, font);
    label->setText(text);
    // With 2, a text needing three lines shows two, and the truncation mode set next ends the
    // second with an ellipsis.
    label->setNumberOfLines(numberOfLines);
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setTextAlignment(alignment);
    // Vertical placement is separate from the horizontal alignment set above, and the number is
    // passed on without a range check.
    label->setVerticalAlignment(verticalAlignment);
    return label;
}

std::shared_ptr<ui::Label>
createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& textColor,
    const ui::Font& font, ui::TextAlignment alignment, const std::string& text, int numberOfLines) {
    // Same steps as the vertical label but on a plain ui::Label, so there is no choice of vertical
    // placement.
    auto label = makeLabel<ui::Label>(frame, std::move(backgroundColor), textColor, font);
    label->setText(text);
    label->setNumberOfLines(numberOfLines);
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<ui::Label>
createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_conrnerRadius_borderWidth_borderColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& textColor,
    const ui::Font& font, ui::TextAlignment alignment, const std::string& text, double cornerRadius,
    double borderWidth, const ui::Color& borderColor) {
    // The background colour is moved on and must not be read again below; text colour and font go
    // by reference.
    auto label = createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        frame, std::move(backgroundColor), textColor, font, alignment, text);
    // 0 lifts the limit on lines, and it goes with word wrapping: text that is too wide continues
    // on the next line instead of being held to a fixed count.
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    applyRoundedBorder(*label, cornerRadius, borderWidth, borderColor);
    return label;
}

}  // namespace parlivo::UILabelCreation
