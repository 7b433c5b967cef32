/*
 * Builds the title control once inside the navigation bar, then measures and places its label and
 * arrow again for each title.
 */
#include "voice/VoiceTitleControl.h"

#include <numbers>

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace parlivo {

VoiceTitleControl::VoiceTitleControl(ui::NavigationBar& bar) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    control_ = ui::Control::create({width / 2 - 100, 0, 200, 44});
    titleLabel_ = ui::Label::create();
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    arrow_ = ui::ImageView::createWithImage(ui::Image::imageNamed("activity_gd_top_down"));
    control_->addSubview(titleLabel_);
    control_->addSubview(arrow_);
    bar.addSubview(control_);
}

void VoiceTitleControl::showTitle(const std::string& title, const ui::NavigationBar& bar) {
    titleLabel_->setAttributedText(ui::AttributedString(title, bar.titleTextAttributes()));
    titleLabel_->sizeToFit();
    const ui::Size size = titleLabel_->frame().size;
    // The 18 is the gap of 2 plus the arrow's 16. A title of 82 × 20 starts at x 50 and y 12, its
    // arrow spans 134 to 150, and the pair is centred on 100.
    titleLabel_->setFrame({100 - (size.width + 18) / 2, 22 - size.height / 2, size.width, size.height});
    // The rotation is cleared before the frame is set, since a view's frame is not reliable under
    // a transform.
    arrow_->setTransform(ui::AffineTransform::identity());
    arrow_->setFrame({titleLabel_->frame().maxX() + 2, 17, 16, 10});
}

void VoiceTitleControl::turnArrow(bool open) {
    arrow_->setTransform(open ? ui::AffineTransform::makeRotation(std::numbers::pi)
                              : ui::AffineTransform::identity());
}

}  // namespace parlivo
