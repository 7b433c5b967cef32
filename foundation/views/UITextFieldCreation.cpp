/*
 * Builds a text field with its look, placeholder and starting text set in one call.
 */
#include "foundation/views/UITextFieldCreation.h"

namespace parlivo::UITextFieldCreation {

std::shared_ptr<ui::TextField>
createTextFieldWithFrame_backgroundColor_borderStyle_placeholder_text_textColor_font_textalignment(
    const ui::Rect& frame, std::optional<ui::Color> backgroundColor, ui::TextField::BorderStyle borderStyle,
    const std::string& placeholder, const std::string& text, const ui::Color& textColor, const ui::Font& font,
    ui::TextAlignment alignment) {
    auto field = ui::TextField::create(frame);
    field->setBackgroundColor(std::move(backgroundColor));
    field->setBorderStyle(borderStyle);
    // Placeholder and text are separate: the placeholder shows only while the text is empty, so
    // passing a non-empty text hides it until the user clears the field.
    field->setPlaceholder(placeholder);
    field->setText(text);
    field->setFont(font);
    field->setTextColor(textColor);
    field->setTextAlignment(alignment);
    return field;
}

}  // namespace parlivo::UITextFieldCreation
