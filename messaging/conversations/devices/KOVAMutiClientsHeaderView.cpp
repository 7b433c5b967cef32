/*
 * Lays out an icon, a bold text and an arrow along the row's middle line. The icon and arrow are
 * sized once in setUp, the label on each layout because its text can change.
 */
#include "messaging/conversations/devices/KOVAMutiClientsHeaderView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

void KOVAMutiClientsHeaderView::setUp() {
    KOVALabelHeaderView::setUp();
    icon_ = ui::ImageView::create();
    icon_->setImage(ui::Image::imageNamed("icon_muti_clients"));
    icon_->sizeToFit();
    label()->setFont(ui::Font::boldSystemFontOfSize(14));
    accessoryBtn_ = ui::Button::create();
    accessoryBtn_->setImage_forState(ui::Image::imageNamed("icon_arrow"), ui::ControlStateNormal);
    accessoryBtn_->sizeToFit();
    addSubview(icon_);
    addSubview(label());
    addSubview(accessoryBtn_);
}

void KOVAMutiClientsHeaderView::layoutSubviews() {
    Button::layoutSubviews();
    const double middle = bounds().size.height / 2;
    // Keeps the view's size and moves it only: in a row 50 high, a view 20 high gets y = 25 - 10 =
    // 15.
    const auto centredAt = [middle](ui::View& view, double x) {
        const auto size = view.frame().size;
        view.setFrame({x, middle - size.height / 2, size.width, size.height});
    };
    label()->sizeToFit();
    centredAt(*icon_, 10);
    // Starts from the icon's new right edge, so the icon must be placed first.
    centredAt(*label(), icon_->frame().maxX() + 10);
    centredAt(*accessoryBtn_, bounds().size.width - 12 - accessoryBtn_->frame().size.width);
}

}  // namespace parlivo
