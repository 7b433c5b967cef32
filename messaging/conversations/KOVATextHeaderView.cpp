#include "messaging/conversations/KOVATextHeaderView.h"

#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kTextMargins = 20;

}  // namespace

void KOVATextHeaderView::setUp() {
    Button::setUp();
    setAutoresizingMask(ui::FlexibleWidth);
    label_ = ui::Label::create();
    label_->setTextColor(ui::Color::colorWithRed_green_blue_alpha(136 / 255.0, 136 / 255.0, 136 / 255.0, 1));
    label_->setFont(ui::Font::systemFontOfSize(14));
    addSubview(label_);
}

void KOVATextHeaderView::setContentText(const std::string& text) {
    label_->setText(text);
    setNeedsLayout();
}

ui::Size KOVATextHeaderView::sizeThatFits(ui::Size) const {
    return {bounds().size.width, label_->sizeThatFits({0, 0}).height + kTextMargins};
}

void KOVATextHeaderView::layoutSubviews() {
    Button::layoutSubviews();
    label_->sizeToFit();
    const auto size = bounds().size;
    label_->setCenter({size.width / 2, size.height / 2});
}

}  // namespace parlivo
