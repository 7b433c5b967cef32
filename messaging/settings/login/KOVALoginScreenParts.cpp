/*
 * Creates the logo, text fields and done button of the messaging login and registration screens,
 * and moves their contents when the keyboard appears. The view builders call addBackgroundAndLogo
 * and makeField; the screens then hand the fields to resetTextFields, which restyles the
 * placeholders that makeField set. The done button is installed later, as a screen is about to
 * appear. Keyboard notices go to riseAboveKeyboard, which measures the keyboard, runs the screen's
 * own movement step and then hides the logo. Nothing is stored here, so the callers keep the
 * returned pointers.
 */
#include "messaging/settings/login/KOVALoginScreenParts.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/Value.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace parlivo::kovalogin {

namespace {

constexpr double kLoginPartsLogoTop = 84;
constexpr double kLoginPartsLogoSide = 100;
constexpr double kLoginPartsFieldHeight = 44;

// The end frame of the keyboard in a keyboard notice, in the coordinates of `view`.
double keyboardTopIn(const Notification& notice, const ui::View& view) {
    const auto& end = valueMember(notice.userInfo, ui::kKeyboardFrameEndUserInfoKey);
    // The frame must be an array of four numbers: x, y, width, height. For anything else the
    // keyboard counts as starting at the bottom edge of the view, so fields that end above that
    // edge stay where they are.
    if (!end.is_array() || end.size() != 4) {
        return view.bounds().maxY();
    }
    const ui::Rect frame{valueDoubleValue(end[0]), valueDoubleValue(end[1]), valueDoubleValue(end[2]),
                         valueDoubleValue(end[3])};
    // As in UIKit, a null source view stands for window coordinates; the result can then be
    // compared with frames inside the screen's view.
    return view.convertRect_fromView(frame, nullptr).minY();
}

void hideLogoUnderBar(ui::ViewController& screen, ui::ImageView& logo, const std::string& title) {
    const auto navigation = screen.navigationController();
    if (!navigation) {
        return;
    }
    const auto& bar = *navigation->navigationBar();
    // The bar lies outside the screen's view, so its bottom edge is converted before it is
    // compared with the logo's frame.
    const double barBottom = screen.view()->convertRect_fromView(bar.bounds(), &bar).maxY();
    auto frame = logo.frame();
    // With the logo at 84 to 184 and a bar bottom of 64, the logo's top becomes 64 - 100 = -36 and
    // its bottom 64. A second call then finds 64 > 64 false and changes nothing.
    if (frame.maxY() > barBottom) {
        frame.origin.y = barBottom - frame.size.height;
        logo.setFrame(frame);
        logo.setAlpha(0);
        screen.navigationItem()->setTitle(title);
    }
}

}  // namespace

std::shared_ptr<ui::ImageView> addBackgroundAndLogo(ui::View& root) {
    root.setBackgroundColor(ui::Color::colorWithRed_green_blue_alpha(34 / 255.0, 148 / 255.0, 1, 1));
    // Centred from the root's width at this moment: 320 wide gives a left edge of (320 - 100) / 2
    // = 110. The two flexible side margins keep it centred when the width changes later.
    auto logo = ui::ImageView::create({(root.bounds().size.width - kLoginPartsLogoSide) / 2,
                                       kLoginPartsLogoTop, kLoginPartsLogoSide, kLoginPartsLogoSide});
    logo->setImage(ui::Image::imageNamed("login_logo"));
    logo->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    root.addSubview(logo);
    return logo;
}

std::shared_ptr<ui::TextField> makeField(double top, double width, const char* placeholder) {
    auto field = ui::TextField::create({0, top, width, kLoginPartsFieldHeight});
    field->setPlaceholder(placeholder);
    field->setTextColor(ui::Color::whiteColor());
    field->setAutoresizingMask(ui::FlexibleWidth);
    return field;
}

void resetTextFields(const std::vector<std::shared_ptr<ui::TextField>>& fields,
                     const std::weak_ptr<ui::TextFieldDelegate>& delegate) {
    for (const auto& field : fields) {
        resetTextField(*field);
        field->setDelegate(delegate);
    }
}

void resetTextField(ui::TextField& field) {
    field.setTintColor(ui::Color::whiteColor());
    ui::TextAttributes placeholder;
    placeholder.foregroundColor = ui::Color::colorWithWhite_alpha(1, 0.6);
    // Reads the plain placeholder back and sets it again with a colour, so the placeholder text
    // must be in the field before this call.
    field.setAttributedPlaceholder(ui::AttributedString(field.placeholder(), placeholder));
    field.setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
    field.setClearButtonImage(ui::Image::imageNamed("login_icon_clear"));
}

std::shared_ptr<ui::Button> installDoneButton(ui::ViewController& screen, std::weak_ptr<const void> owner,
                                              std::function<void()> action) {
    auto button = ui::Button::create();
    button->setTitle_forState("完成", ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    button->setTitleColor_forState(ui::Color::colorWithRed_green_blue_alpha(34 / 255.0, 148 / 255.0, 1, 1),
                                   ui::ControlStateNormal);
    button->setOpaque(true);
    button->setBackgroundImage_forState(ui::Image::imageNamed("login_btn_done_normal"),
                                        ui::ControlStateNormal);
    button->setBackgroundImage_forState(ui::Image::imageNamed("login_btn_done_pressed"),
                                        ui::ControlStateHighlighted);
    // The size comes from the title, font and background pictures, so this follows their setup.
    button->sizeToFit();
    button->addTarget(std::move(owner), ui::TouchUpInside,
                      [action = std::move(action)](ui::Control&) { action(); });
    screen.navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
    return button;
}

void riseAboveKeyboard(ui::ViewController& screen, const Notification& notice, const ui::TextField& field,
                       const std::shared_ptr<ui::ImageView>& logo, const std::string& title,
                       std::function<void(ui::View& container, double keyboardTop)> rise) {
    const auto container = field.superview();
    if (!container) {
        return;
    }
    // Position and duration are read out now because the notice is only borrowed, while the
    // animation block may run after this call returns.
    const double keyboardTop = keyboardTopIn(notice, *screen.view());
    const double duration =
        valueDoubleValue(valueMember(notice.userInfo, ui::kKeyboardAnimationDurationUserInfoKey));
    // The animations may run later, when the screen may be gone.
    const std::weak_ptr<ui::ViewController> weakScreen =
        std::static_pointer_cast<ui::ViewController>(screen.shared_from_this());
    ui::View::animateWithDuration_animations(
        duration, [weakScreen, container, keyboardTop, logo, title, rise = std::move(rise)] {
            // The fields move first and the logo second, both inside the block, so both changes
            // are animated together. The block owns the container and the logo, so only the screen
            // needs the check below.
            rise(*container, keyboardTop);
            if (const auto shown = weakScreen.lock()) {
                hideLogoUnderBar(*shown, *logo, title);
            }
        });
}

}  // namespace parlivo::kovalogin
