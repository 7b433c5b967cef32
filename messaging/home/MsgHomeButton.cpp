/*
 * Draws a centred title across the whole view and an unread badge near its right edge. The
 * constructor only stores the title; setUp creates both labels. resetUnReadNum and resetSelected
 * write straight to those labels, so they may run only after setUp.
 */
#include "messaging/home/MsgHomeButton.h"

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Text.h"
#include "platform/ui/Label.h"

namespace parlivo {

MsgHomeButton::MsgHomeButton(const ui::Rect& frame, std::string title)
    : View(frame), title_(std::move(title)) {}

std::shared_ptr<MsgHomeButton> MsgHomeButton::initWithFrame_withTitle(const ui::Rect& frame,
                                                                      const std::string& title) {
    return ui::make<MsgHomeButton>(frame, title);
}

void MsgHomeButton::setUp() {
    View::setUp();
    const FormMetrics metrics;
    setBackgroundColor(ui::Color::whiteColor());
    const auto size = bounds().size;
    lal_title_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {0, 0, size.width, size.height}, ui::Color::clearColor(), UIColorHex::colorFontMiddle(),
        metrics.font(15, 18), ui::TextAlignment::Center, title_);
    addSubview(lal_title_);

    // The top offset arguments 10 and 15 are half the height arguments 20 and 30, which centres
    // the badge vertically. The corner radii 10 and 15 follow the same halves, so the short sides
    // come out round; change them together.
    const ui::Rect badge{size.width - metrics.x(30, 40), size.height / 2 - metrics.y(10, 15),
                         metrics.x(20, 30), metrics.y(20, 30)};
    lal_unReadNum_ = UILabelCreation::
        createLabelWithFrame_backgroundColor_textColor_font_textalignment_text_conrnerRadius_borderWidth_borderColor(
            badge, ui::Color::redColor(), ui::Color::whiteColor(), metrics.font(13, 16),
            ui::TextAlignment::Center, "", metrics.tablet() ? 15 : 10, 0, ui::Color::redColor());
    addSubview(lal_unReadNum_);
    // Must follow the creation of the badge label, and hides it until a count other than 0
    // arrives.
    resetUnReadNum(0);
}

void MsgHomeButton::resetUnReadNum(std::int32_t number) {
    unReadNum_ = number;
    lal_unReadNum_->setHidden(number == 0);
    lal_unReadNum_->setText(number == 0 ? "" : text::format("%d", number));
}

void MsgHomeButton::resetSelected(bool selected) {
    lal_title_->setTextColor(selected ? UIColorHex::colorNaviTintBg() : UIColorHex::colorFontMiddle());
    selected_ = selected;
}

}  // namespace parlivo
