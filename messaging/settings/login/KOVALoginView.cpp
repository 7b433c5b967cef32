/*
 * Lays out the messaging login screen in a given root view and returns the pointers to its views.
 * The background and logo go in first, then a container fixed to the bottom that holds the account
 * field, the password field and the register button. Frames are computed once from the root's
 * current bounds; autoresizing masks handle later size changes. Delegates, touch actions and the
 * button's visibility are left to the caller.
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

constexpr double kLoginSide = 30;
constexpr double kLoginFieldHeight = 44;
// Two fields of 44, a gap of 20 and the button of 44 make 152. The button's top, 2 * 44 + 20 =
// 108, relies on the same sum, so change both together.
constexpr double kLoginContainerHeight = 3 * kLoginFieldHeight + 20;
constexpr double kLoginContainerBottomGap = 40;

}  // namespace

KOVALoginView KOVALoginView::buildIn(ui::View& root) {
    KOVALoginView views;
    const auto bounds = root.bounds();
    views.logo = kovalogin::addBackgroundAndLogo(root);

    const double width = bounds.size.width - 2 * kLoginSide;
    // In a root of 320 by 568 the container is 260 wide and its top is 568 - 40 - 152 = 376.
    views.container =
        ui::View::create({kLoginSide, bounds.size.height - kLoginContainerBottomGap - kLoginContainerHeight,
                          width, kLoginContainerHeight});
    // The flexible top margin takes up changes in height, which keeps the gap of 40 at the bottom.
    views.container->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    root.addSubview(views.container);

    views.usernameTextField = kovalogin::makeField(0, width, "帐号");
    views.usernameTextField->setReturnKeyType(ui::ReturnKeyType::Next);
    views.container->addSubview(views.usernameTextField);
    views.passwordTextField = kovalogin::makeField(kLoginFieldHeight, width, "密码");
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
