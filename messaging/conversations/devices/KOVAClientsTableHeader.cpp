/*
 * Shows one picture, centred across the header and 73 points from its top, in a header as tall as
 * the bars and margin leave it.
 */
#include "messaging/conversations/devices/KOVAClientsTableHeader.h"

#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace parlivo {

namespace {

constexpr double kNavigationBarHeight = 44;
constexpr double kBottomMargin = 75;
constexpr double kIconTop = 73;

}  // namespace

void KOVAClientsTableHeader::setUp() {
    View::setUp();
    icon_ = ui::ImageView::create();
    icon_->setImage(ui::Image::imageNamed("icon_clients"));
    icon_->sizeToFit();
    addSubview(icon_);
}

// The width passes through unchanged. An offered height of 812 with a 44-point status bar gives
// 812 - 44 - 44 - 75 = 649.
ui::Size KOVAClientsTableHeader::sizeThatFits(ui::Size size) const {
    const double statusBar = ui::Application::sharedApplication().statusBarFrame().size.height;
    return {size.width, size.height - kNavigationBarHeight - statusBar - kBottomMargin};
}

void KOVAClientsTableHeader::layoutSubviews() {
    auto frame = icon_->frame();
    frame.origin = {(bounds().size.width - frame.size.width) / 2, kIconTop};
    icon_->setFrame(frame);
}

}  // namespace parlivo
