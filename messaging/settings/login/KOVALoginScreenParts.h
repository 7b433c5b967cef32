#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace parlivo {

struct Notification;

namespace ui {
class Button;
class ImageView;
class NavigationController;
class TextField;
class TextFieldDelegate;
class View;
class ViewController;
}  // namespace ui

// What the messaging login and registration screens share.
namespace kovalogin {

// The blue background of `root` and the logo at its top centre, added to it.
std::shared_ptr<ui::ImageView> addBackgroundAndLogo(ui::View& root);
// A field of white text, full width of its container, at `top`.
std::shared_ptr<ui::TextField> makeField(double top, double width, const char* placeholder);

// White cursor, a placeholder in white at 60 % and a clear button with the login screens' own
// picture.
void resetTextField(ui::TextField& field);
// resetTextField for each field, with `delegate` as its delegate.
void resetTextFields(const std::vector<std::shared_ptr<ui::TextField>>& fields,
                     const std::weak_ptr<ui::TextFieldDelegate>& delegate);

// The red-titled "完成" button, sized to fit, as the right item of the screen's navigation bar;
// a touch runs `action` while `owner` lives.
std::shared_ptr<ui::Button> installDoneButton(ui::ViewController& screen, std::weak_ptr<const void> owner,
                                              std::function<void()> action);

// Answers a keyboard notice, animated with the keyboard: `rise` moves the fields' container (the
// parent of `field`) given the keyboard's top in the screen's view; then, once the keyboard
// covers the fields, the logo moves up under the navigation bar, vanishes, and the bar shows
// `title`.
void riseAboveKeyboard(ui::ViewController& screen, const Notification& notice, const ui::TextField& field,
                       const std::shared_ptr<ui::ImageView>& logo, const std::string& title,
                       std::function<void(ui::View& container, double keyboardTop)> rise);

}  // namespace kovalogin

}  // namespace parlivo
