#include "messaging/settings/login/KOVARegisterView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace {

constexpr double kRegisterSide = 30;
constexpr double kRegisterLogoTop = 84;
constexpr double kRegisterLogoSide = 100;
constexpr double kRegisterFieldHeight = 44;
constexpr double kRegisterButtonHeight = 30;
constexpr double kRegisterBottomGap = 20;

std::shared_ptr<ui::TextField> registerField(double top, double width, const char* placeholder) {
    auto field = ui::TextField::create({0, top, width, kRegisterFieldHeight});
    field->setPlaceholder(placeholder);
    field->setTextColor(ui::Color::whiteColor());
    field->setAutoresizingMask(ui::FlexibleWidth);
    return field;
}

}  // namespace

KOVARegisterView KOVARegisterView::buildIn(ui::View& root) {
    KOVARegisterView views;
    const auto bounds = root.bounds();
    root.setBackgroundColor(ui::Color::colorWithRed_green_blue_alpha(34 / 255.0, 148 / 255.0, 1, 1));

    views.logo = ui::ImageView::create({(bounds.size.width - kRegisterLogoSide) / 2, kRegisterLogoTop,
                                        kRegisterLogoSide, kRegisterLogoSide});
    views.logo->setImage(ui::Image::imageNamed("login_logo"));
    views.logo->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    root.addSubview(views.logo);

    views.existedButton =
        ui::Button::create({kRegisterSide, bounds.size.height - kRegisterBottomGap - kRegisterButtonHeight,
                            bounds.size.width - 2 * kRegisterSide, kRegisterButtonHeight});
    views.existedButton->setTitle_forState("已有帐号？直接登录", ui::ControlStateNormal);
    views.existedButton->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    views.existedButton->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    root.addSubview(views.existedButton);

    const double width = bounds.size.width - 2 * kRegisterSide;
    const double height = 3 * kRegisterFieldHeight;
    views.containView = ui::View::create(
        {kRegisterSide, views.existedButton->frame().minY() - kRegisterBottomGap - height, width, height});
    views.containView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    root.addSubview(views.containView);

    views.accountTextfield = registerField(0, width, "帐号：限20位字母或者数字");
    views.containView->addSubview(views.accountTextfield);
    views.nicknameTextfield = registerField(kRegisterFieldHeight, width, "昵称：限10位汉字、字母或者数字");
    views.containView->addSubview(views.nicknameTextfield);
    views.passwordTextfield = registerField(2 * kRegisterFieldHeight, width, "密码：6~20位字母或者数字");
    views.passwordTextfield->setSecureTextEntry(true);
    views.containView->addSubview(views.passwordTextfield);
    return views;
}

}  // namespace parlivo
