/*
 * Declares a one-call way to build a text field.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextField.h"

namespace parlivo::UITextFieldCreation {

// Pass an empty `text` to start with the placeholder showing; an empty background colour is
// accepted too.
std::shared_ptr<ui::TextField>
createTextFieldWithFrame_backgroundColor_borderStyle_placeholder_text_textColor_font_textalignment(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, ui::TextField::BorderStyle borderStyle,
    const std::string& placeholder, const std::string& text, const ui::Color& textColor, const ui::Font& font,
    ui::TextAlignment alignment);

}  // namespace parlivo::UITextFieldCreation
