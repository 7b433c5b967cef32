#include "messaging/settings/login/KOVALoginView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace parlivo {

namespace {

constexpr double kLoginSide = 30;
constexpr double kLoginLogoTop = 84;
constexpr double kLoginLogoSide = 100;
constexpr double kLoginFieldHeight = 44;
constexpr double kLoginContainerHeight = 3 * kLoginFieldHeight + 20;
constexpr double kLoginContainerBottomGap = 40;

std::shared_ptr<ui::TextField> loginField(double top, double width, const char* placeholder) {
    auto field = ui::TextField::create({0, top, width, kLoginFieldHeight});
    field->setPlaceholder(placeholder);
    field->setTextColor(ui::Color::whiteColor());
    field->setAutoresizingMask(ui::FlexibleWidth);
    return field;
}

}  // namespace

KOVALoginView KOVALoginView::buildIn(ui::View& root) {
    KOVALoginView views;
    const auto bounds = root.bounds();
    root.setBackgroundColor(ui::Color::colorWithRed_green_blue_alpha(34 / 255.0, 148 / 255.0, 1, 1));

    views.logo = ui::ImageView::create(
        {(bounds.size.width - kLoginLogoSide) / 2, kLoginLogoTop, kLoginLogoSide, kLoginLogoSide});
    views.logo->setImage(ui::Image::imageNamed("login_logo"));
    views.logo->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    root.addSubview(views.logo);

    const double width = bounds.size.width - 2 * kLoginSide;
    views.container =
        ui::View::create({kLoginSide, bounds.size.height - kLoginContainerBottomGap - kLoginContainerHeight,
                          width, kLoginContainerHeight});
    views.container->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    root.addSubview(views.container);

    views.usernameTextField = loginField(0, width, "帐号");
    views.usernameTextField->setReturnKeyType(ui::ReturnKeyType::Next);
    views.container->addSubview(views.usernameTextField);
    views.passwordTextField = loginField(kLoginFieldHeight, width, "密码");
    views.passwordTextField->setSecureTextEntry(true);
    views.passwordTextField->setReturnKeyType(ui::ReturnKeyType::Done);
    views.container->addSubview(views.passwordTextField);

    views.registerButton = ui::Button::create({0, 2 * kLoginFieldHeight + 20, width, kLoginFieldHeight});
    views.registerButton->setTitle_forState("注册", ui::ControlStateNormal);
    views.registerButton->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    views.container->addSubview(views.registerButton);
    return views;
}

}  // namespace parlivo
