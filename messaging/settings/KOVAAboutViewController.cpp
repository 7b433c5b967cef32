/*
 * Builds a plain screen when its view loads: an icon near the top and the SDK version centred
 * under it. Frames are worked out once from the width at load, and the autoresizing masks keep
 * both views centred when the width changes later.
 */
#include "messaging/settings/KOVAAboutViewController.h"

#include "platform/im/ImClient.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

constexpr double kAboutIconSide = 80;
constexpr double kAboutIconTop = 60;
constexpr double kAboutLabelGap = 20;
constexpr double kAboutLabelHeight = 21;

}  // namespace

void KOVAAboutViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("关于");
    view()->setBackgroundColor(ui::Color::whiteColor());
    const double width = view()->bounds().size.width;
    // Half of what the icon leaves over goes to its left: a width of 320 gives (320 - 80) / 2 =
    // 120.
    iconView_ =
        ui::ImageView::create({(width - kAboutIconSide) / 2, kAboutIconTop, kAboutIconSide, kAboutIconSide});
    iconView_->setImage(ui::Image::imageNamed("icon_about"));
    iconView_->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    view()->addSubview(iconView_);
    // The top is 60 + 80 + 20 = 160, clear of the icon.
    versionLabel_ =
        ui::Label::create({0, kAboutIconTop + kAboutIconSide + kAboutLabelGap, width, kAboutLabelHeight});
    versionLabel_->setTextAlignment(ui::TextAlignment::Center);
    versionLabel_->setAutoresizingMask(ui::FlexibleWidth);
    versionLabel_->setText("版本号：" + ImClient::sdkVersion());
    view()->addSubview(versionLabel_);
}

}  // namespace parlivo
