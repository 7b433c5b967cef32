#pragma once

#include <functional>
#include <memory>
#include <string>

namespace parlivo {

struct Notification;

namespace ui {
class Button;
class ImageView;
class NavigationController;
class TextField;
class View;
class ViewController;
}  // namespace ui

// What the messaging login and registration screens share.
namespace kovalogin {

// White cursor, a placeholder in white at 60 % and a clear button.
void resetTextField(ui::TextField& field);

// The red-titled "完成" button, sized to fit, as the right item of the screen's navigation bar;
// a touch runs `action` while `owner` lives.
std::shared_ptr<ui::Button> installDoneButton(ui::ViewController& screen, std::weak_ptr<const void> owner,
                                              std::function<void()> action);

// The end frame of the keyboard in a keyboard notice, in the coordinates of `view`.
double keyboardTopIn(const Notification& notice, const ui::View& view);
// The notice's animation duration.
double keyboardDuration(const Notification& notice);

// Once the keyboard covers the fields, the logo moves up under the navigation bar, vanishes,
// and the bar shows `title`.
void hideLogoUnderBar(ui::ViewController& screen, ui::ImageView& logo, const std::string& title);

}  // namespace kovalogin

}  // namespace parlivo
