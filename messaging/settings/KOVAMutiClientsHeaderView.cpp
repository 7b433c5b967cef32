/*
 * Lays out a tappable row from parts made in setUp. New text only marks the layout as stale;
 * layoutSubviews then places the parts from the current bounds.
 */
#include "messaging/settings/KOVAMutiClientsHeaderView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kTextMargin = 17;

}  // namespace

void KOVAMutiClientsHeaderView::setUp() {
    Button::setUp();
    setAutoresizingMask(ui::FlexibleWidth);
    icon_ = ui::ImageView::create();
    icon_->setImage(ui::Image::imageNamed("icon_muti_clients"));
    icon_->sizeToFit();
    label_ = ui::Label::create();
    label_->setTextColor(ui::Color::colorWithRed_green_blue_alpha(136 / 255.0, 136 / 255.0, 136 / 255.0, 1));
    label_->setFont(ui::Font::boldSystemFontOfSize(14));
    accessoryBtn_ = ui::Button::create();
    accessoryBtn_->setImage_forState(ui::Image::imageNamed("icon_arrow"), ui::ControlStateNormal);
    accessoryBtn_->sizeToFit();
    addSubview(icon_);
    addSubview(label_);
    addSubview(accessoryBtn_);
}

void KOVAMutiClientsHeaderView::setContentText(const std::string& text) {
    label_->setText(text);
    setNeedsLayout();
}

ui::Size KOVAMutiClientsHeaderView::sizeThatFits(ui::Size) const {
    // The height follows the text alone: a text 17 points high gives 17 + 2 * 17 = 51.
    const auto text = label_->sizeThatFits({0, 0});
    return {bounds().size.width, text.height + 2 * kTextMargin};
}

void KOVAMutiClientsHeaderView::layoutSubviews() {
    Button::layoutSubviews();
    const double middle = bounds().size.height / 2;
    // Moves a view to x and centres it vertically without changing its size. In a row 50 high, a
    // view 20 high gets y = 25 - 10 = 15.
    const auto centredAt = [middle](ui::View& view, double x) {
        const auto size = view.frame().size;
        view.setFrame({x, middle - size.height / 2, size.width, size.height});
    };
    // The label is sized before centredAt reads its frame; the icon and the arrow got their sizes
    // in setUp. The icon is placed first because the label starts 10 points after its right edge.
    label_->sizeToFit();
    centredAt(*icon_, 10);
    centredAt(*label_, icon_->frame().maxX() + 10);
    centredAt(*accessoryBtn_, bounds().size.width - 12 - accessoryBtn_->frame().size.width);
}

}  // namespace parlivo
