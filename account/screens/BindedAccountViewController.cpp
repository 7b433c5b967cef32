/*
 * Shows the bound value above a hint and a button that opens the matching bind screen. The views
 * are laid out once on loading, while the value is filled in at each appearance from the login
 * user, so a change made on the bind screen can show up on return. Going back picks its target by
 * position in the navigation stack. Subclasses supply the texts, the value to show and the bind
 * screen.
 */
#include "account/screens/BindedAccountViewController.h"

#include "account/screens/BindAccountViewController.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Text.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace parlivo {

void BindedAccountViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // In place of the standard back button: it may return past more than one screen.
    setLeftStandardImgButton_selectImg_withSel(ui::bundleImageName("nav_back"), "", [this] { backAction(); });
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(UIColorHex::colorMainBg());
    setTitle(texts().title);

    const double width = ui::Screen::mainScreen().bounds().size.width;
    // Created empty, as viewWillAppear() writes the text. It spans 15 to 45, where the hint
    // begins; the hint ends at 75, leaving 10 above the button.
    valueLabel_ = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {0, 15, width, 30}, ui::Color::clearColor(), UIColorHex::colorWithHexString("333333"),
        ui::Font::systemFontOfSize(15), ui::TextAlignment::Center, "");
    view()->addSubview(valueLabel_);
    view()->addSubview(
        UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
            {0, 45, width, 30}, ui::Color::clearColor(), UIColorHex::colorWithHexString("dadada"),
            ui::Font::systemFontOfSize(12), ui::TextAlignment::Center, texts().hint));

    auto change = ui::Button::create({10, 85, width - 20, 36});
    change->setBackgroundColor(ui::Color::clearColor());
    change->setTitle_forState(texts().buttonTitle, ui::ControlStateNormal);
    change->setTitleColor_forState(ui::Color::whiteColor(), ui::ControlStateNormal);
    change->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    change->setBackgroundImage_forState(
        ui::Image::imageNamed("nextbtn_normal")->resizableImageWithCapInsets({0, 6, 0, 6}),
        ui::ControlStateNormal);
    change->setBackgroundImage_forState(
        ui::Image::imageNamed("nextbtn_pressed")->resizableImageWithCapInsets({0, 6, 0, 6}),
        ui::ControlStateHighlighted);
    change->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { gotoBind(); });
    view()->addSubview(change);
}

void BindedAccountViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // With no login user the format gets an empty string, so the caption stands without a value.
    // The temporary string behind c_str() lives until the whole statement ends, long enough for
    // the formatting.
    const auto user = ConfigGlobal::loginUser();
    valueLabel_->setText(text::format(texts().valueFormat, user ? boundValue(*user).c_str() : ""));
}

void BindedAccountViewController::backAction() {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    const auto& stack = navigation->viewControllers();
    // Index of the screen to return to. With five screens and popCount_ 1 it is 5 - 1 - 1 = 3, the
    // one directly below; with popCount_ 2 it is 2. Two screens and popCount_ 2 give -1, raised to
    // 0, the root. The size is made signed first, because an unsigned subtraction would wrap to a
    // huge number and the limit would not catch it.
    const auto target =
        std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(stack.size()) - popCount_ - 1);
    navigation->popToViewController_animated(stack.at(static_cast<std::size_t>(target)).get(), true);
}

// The bind screen is pushed with its isNeedPush flag left false, so after a successful change it
// pops back to this screen and does not stack a second bound screen on top.
void BindedAccountViewController::gotoBind() {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController_animated(bindScreen(), true);
    }
}

const BindedAccountViewController::Texts& BindedMobileViewController::texts() const {
    // The last string is a format with a single %s, filled with the bound value; a different
    // number or type of placeholders would not match the one argument passed in viewWillAppear().
    static const Texts mobile{"绑定手机", "已经绑定了手机号，您可以通过该手机找回密码", "更换手机号",
                              "绑定的手机号：%s"};
    return mobile;
}

std::string BindedMobileViewController::boundValue(const ModelUser& user) const {
    return user.mobilePhone();
}

std::shared_ptr<BaseViewController> BindedMobileViewController::bindScreen() const {
    // A new screen for every call, so nothing typed in an earlier attempt is carried over.
    return std::make_shared<BindMobileViewController>();
}

const BindedAccountViewController::Texts& BindedEmailViewController::texts() const {
    // Same field order as the mobile texts: title, hint, button title, value format.
    static const Texts email{"绑定邮箱", "已经绑定了邮箱，您可以通过该邮箱找回密码", "更换邮箱地址",
                             "绑定的邮箱：%s"};
    return email;
}

std::string BindedEmailViewController::boundValue(const ModelUser& user) const {
    return user.email();
}

std::shared_ptr<BaseViewController> BindedEmailViewController::bindScreen() const {
    return std::make_shared<BindEmailViewController>();
}

}  // namespace parlivo
