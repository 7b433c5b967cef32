#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/views/MyVerticalLable.h"
#include "foundation/views/UICustomLineLabel.h"
#include "platform/ui/Label.h"

namespace parlivo::UILabelCreation {

std::shared_ptr<ui::Label> createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& textColor,
    const ui::Font& font, ui::TextAlignment alignment, const std::string& text);

// A label with a bar over, through or under its text (UICustomLineLabel's line types).
std::shared_ptr<UICustomLineLabel>
createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_lineType_lineColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& textColor,
    const ui::Font& font, ui::TextAlignment alignment, const std::string& text, std::int32_t lineType,
    std::optional<ui::Color> lineColor);

// Up to `numberOfLines` lines (0: as many as fit), cut at the tail, placed at the top, middle
// or bottom.
std::shared_ptr<MyVerticalLable>
createVerticalLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine_verticalAlignment(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& textColor,
    const ui::Font& font, ui::TextAlignment alignment, const std::string& text, int numberOfLines,
    std::int32_t verticalAlignment);

// Up to `numberOfLines` lines (0: as many as fit), cut at the tail.
std::shared_ptr<ui::Label>
createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_numberOfLine(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& textColor,
    const ui::Font& font, ui::TextAlignment alignment, const std::string& text, int numberOfLines);

// Word-wrapped over as many lines as fit, clipped to its rounded bounds.
std::shared_ptr<ui::Label>
createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_conrnerRadius_borderWidth_borderColor(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, const ui::Color& textColor,
    const ui::Font& font, ui::TextAlignment alignment, const std::string& text, double cornerRadius,
    double borderWidth, const ui::Color& borderColor);

}  // namespace parlivo::UILabelCreation
