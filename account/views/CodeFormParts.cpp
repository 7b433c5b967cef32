/*
 * Creates the widgets that code forms are built from, so that their fonts, colours and borders are
 * set in one place. Each function returns a new widget that the caller must add to its own view
 * and keep if it needs it later. The code button is the one part that comes back already active,
 * with its count-down running.
 */
#include "account/views/CodeFormParts.h"

#include "foundation/views/UIButtonCreations.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "foundation/views/UITextFieldCreation.h"
#include "platform/ui/AttributedString.h"

namespace parlivo::CodeFormParts {

std::shared_ptr<ui::Label> heading(const ui::Rect& frame, const FormMetrics& metrics,
                                   const std::string& account) {
    auto label = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        frame, ui::Color::clearColor(), UIColorHex::colorFontDark(), metrics.font(15, 18),
        ui::TextAlignment::Center, "");
    // Zero lifts the limit on lines, so the line break in the text takes effect and a long account
    // can wrap.
    label->setNumberOfLines(0);
    ui::TextAttributes paragraph;
    paragraph.lineSpacing = 8;
    // The attributed text carries its own paragraph style, so the centring is given again here
    // beside the label's.
    paragraph.alignment = ui::TextAlignment::Center;
    label->setAttributedText(ui::AttributedString("验证码已发送至手机\n" + account, paragraph));
    return label;
}

std::shared_ptr<ui::TextField> field(const ui::Rect& frame, const FormMetrics& metrics,
                                     const std::string& placeholder, double cornerRadius) {
    auto field = UITextFieldCreation::
        createTextFieldWithFrame_backgroundColor_borderStyle_placeholder_text_textColor_font_textalignment(
            frame, ui::Color::whiteColor(), ui::TextField::BorderStyle::RoundedRect, placeholder, "",
            UIColorHex::colorFontDark(), metrics.font(15, 18), ui::TextAlignment::Left);
    // A default for the forms; a caller can override it on the returned field.
    field->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
    field->layer().setBorderColor(UIColorHex::colorWithHex_alpha(0xDFDFDF, 1));
    field->layer().setBorderWidth(1);
    field->layer().setCornerRadius(cornerRadius);
    return field;
}

std::shared_ptr<ui::Label> caption(const ui::Rect& frame, const FormMetrics& metrics,
                                   const std::string& text) {
    return UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        frame, ui::Color::clearColor(), UIColorHex::colorFontDark(), metrics.font(15, 18),
        ui::TextAlignment::Left, text);
}

std::shared_ptr<ui::Button> confirmButton(const ui::Rect& frame, const FormMetrics& metrics,
                                          const std::string& title) {
    // The border is 1 wide but clear, so only the fill and the 2.5 corner radius show.
    return UIButtonCreations::
        createButtonwithFrame_backgroundColor_titleColor_font_title_conrnerRadius_borderWidth_borderColor(
            frame, UIColorHex::colorWithHex_alpha(0x2085D5, 1), ui::Color::whiteColor(), metrics.font(16, 20),
            title, 2.5, 1, ui::Color::clearColor());
}

std::shared_ptr<GetCodeView> countingCodeButton(const ui::Rect& codeField, const FormMetrics& metrics,
                                                const std::string& account, std::int32_t codeType) {
    // Placed from the code field's frame, so that field must have its final frame first. A field
    // ending at x 253 with a gap of 16 puts the button at 269, at the field's own height.
    auto button = ui::make<GetCodeView>(ui::Rect{codeField.maxX() + metrics.x(16, 20), codeField.origin.y,
                                                 metrics.x(90, 150), codeField.size.height});
    // The duration has to be set before openTimer, which copies it into the running count.
    button->setTimeDown(60);
    button->setTelePhone(account);
    button->setTypeOfSender(codeType);
    // The button has not been drawn yet. The counting state is remembered in the view and applied
    // when its drawRect creates the label and button.
    button->openTimer();
    return button;
}

}  // namespace parlivo::CodeFormParts
