/*
 * Keeps a header row's label and derives the row's height from its text; new text asks for a new
 * layout.
 */
#include "messaging/conversations/KOVALabelHeaderView.h"

#include "platform/ui/Label.h"

namespace parlivo {

void KOVALabelHeaderView::setUp() {
    Button::setUp();
    setAutoresizingMask(ui::FlexibleWidth);
    label_ = ui::Label::create();
    label_->setTextColor(ui::Color::colorWithRed_green_blue_alpha(136 / 255.0, 136 / 255.0, 136 / 255.0, 1));
}

void KOVALabelHeaderView::setContentText(const std::string& text) {
    label_->setText(text);
    setNeedsLayout();
}

ui::Size KOVALabelHeaderView::sizeThatFits(ui::Size) const {
    // A label 17 high with a margin of 8 gives 17 + 2 * 8 = 33.
    return {bounds().size.width, label_->sizeThatFits({0, 0}).height + 2 * textMargin()};
}

}  // namespace parlivo
