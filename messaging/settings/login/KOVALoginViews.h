#pragma once

#include <memory>

namespace parlivo {

namespace ui {
class Button;
class ImageView;
class TextField;
class View;
}  // namespace ui

// The views of the messaging login screen: the logo, and below it a container of the two
// fields with the register button under them.
struct KOVALoginView {
    std::shared_ptr<ui::ImageView> logo;
    std::shared_ptr<ui::View> container;
    std::shared_ptr<ui::TextField> usernameTextField;
    std::shared_ptr<ui::TextField> passwordTextField;
    std::shared_ptr<ui::Button> registerButton;

    // Builds them into `root`.
    static KOVALoginView buildIn(ui::View& root);
};

// The views of the registration screen: the logo, a container of the account, nickname and
// password fields, and the button back to the login screen at the bottom.
struct KOVARegisterView {
    std::shared_ptr<ui::ImageView> logo;
    std::shared_ptr<ui::View> containView;
    std::shared_ptr<ui::TextField> accountTextfield;
    std::shared_ptr<ui::TextField> nicknameTextfield;
    std::shared_ptr<ui::TextField> passwordTextfield;
    std::shared_ptr<ui::Button> existedButton;

    // Builds them into `root`.
    static KOVARegisterView buildIn(ui::View& root);
};

}  // namespace parlivo
