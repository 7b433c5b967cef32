/*
 * Lays out the registration screen in a given root view and returns the pointers to its views.
 * After the background and logo, it works from the bottom up: the button back to login comes
 * first, and the container of the three fields is placed from that button's frame. Autoresizing
 * masks keep both at the same distance from the bottom when the root changes size. Actions and
 * delegates are left to the caller.
 */
#include "messaging/settings/login/KOVALoginScreenParts.h"
#include "messaging/settings/login/KOVALoginViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace {

constexpr double kRegisterSide = 30;
constexpr double kRegisterFieldHeight = 44;
constexpr double kRegisterButtonHeight = 30;
// Used twice: below the button, and between the button and the fields.
constexpr double kRegisterBottomGap = 20;

}  // namespace

KOVARegisterView KOVARegisterView::buildIn(ui::View& root) {
    KOVARegisterView views;
    const auto bounds = root.bounds();
    views.logo = kovalogin::addBackgroundAndLogo(root);

    // In a root 568 high the button's top is 568 - 20 - 30 = 518.
    views.existedButton =
        ui::Button::create({kRegisterSide, bounds.size.height - kRegisterBottomGap - kRegisterButtonHeight,
                            bounds.size.width - 2 * kRegisterSide, kRegisterButtonHeight});
    views.existedButton->setTitle_forState("已有帐号？直接登录", ui::ControlStateNormal);
    views.existedButton->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    views.existedButton->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    root.addSubview(views.existedButton);

    const double width = bounds.size.width - 2 * kRegisterSide;
    // Three fields of 44 without gaps, 132 in all, matching the tops 0, 44 and 88 given below.
    const double height = 3 * kRegisterFieldHeight;
    // Needs the button's frame, so the button must exist by now. With its top at 518 the container
    // starts at 518 - 20 - 132 = 366 and ends at 498.
    views.containView = ui::View::create(
        {kRegisterSide, views.existedButton->frame().minY() - kRegisterBottomGap - height, width, height});
    views.containView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    root.addSubview(views.containView);

    views.accountTextfield = kovalogin::makeField(0, width, "帐号：限20位字母或者数字");
    views.containView->addSubview(views.accountTextfield);
    views.nicknameTextfield =
        kovalogin::makeField(kRegisterFieldHeight, width, "昵称：限10位汉字、字母或者数字");
    views.containView->addSubview(views.nicknameTextfield);
    views.passwordTextfield =
        kovalogin::makeField(2 * kRegisterFieldHeight, width, "密码：6~20位字母或者数字");
    views.passwordTextfield->setSecureTextEntry(true);
    views.containView->addSubview(views.passwordTextfield);
    return views;
}

}  // namespace parlivo
