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

void resetTextField(ui::TextField& field) {
    field.setTintColor(ui::Color::whiteColor());
    ui::TextAttributes placeholder;
    placeholder.foregroundColor = ui::Color::colorWithWhite_alpha(1, 0.6);
    field.setAttributedPlaceholder(ui::AttributedString(field.placeholder(), placeholder));
    field.setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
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
    button->sizeToFit();
    button->addTarget(std::move(owner), ui::TouchUpInside,
                      [action = std::move(action)](ui::Control&) { action(); });
    screen.navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
    return button;
}

double keyboardTopIn(const Notification& notice, const ui::View& view) {
    const auto& end = valueMember(notice.userInfo, ui::kKeyboardFrameEndUserInfoKey);
    if (!end.is_array() || end.size() != 4) {
        return view.bounds().maxY();
    }
    const ui::Rect frame{valueDoubleValue(end[0]), valueDoubleValue(end[1]), valueDoubleValue(end[2]),
                         valueDoubleValue(end[3])};
    return view.convertRect_fromView(frame, nullptr).minY();
}

double keyboardDuration(const Notification& notice) {
    return valueDoubleValue(valueMember(notice.userInfo, ui::kKeyboardAnimationDurationUserInfoKey));
}

void hideLogoUnderBar(ui::ViewController& screen, ui::ImageView& logo, const std::string& title) {
    const auto navigation = screen.navigationController();
    if (!navigation) {
        return;
    }
    const auto& bar = *navigation->navigationBar();
    const double barBottom = screen.view()->convertRect_fromView(bar.bounds(), &bar).maxY();
    auto frame = logo.frame();
    if (frame.maxY() > barBottom) {
        frame.origin.y = barBottom - frame.size.height;
        logo.setFrame(frame);
        logo.setAlpha(0);
        screen.navigationItem()->setTitle(title);
    }
}

}  // namespace parlivo::kovalogin
