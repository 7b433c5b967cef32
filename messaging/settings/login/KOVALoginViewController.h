/*
 * Declares the messaging login screen, which acts as the delegate of its own text fields and of
 * the registration screen it opens. Both roles are handed out as pointers made from
 * shared_from_this, so the object must be owned by a shared_ptr before its view loads. The views
 * come from KOVALoginView, while the done button is kept apart because it sits in the navigation
 * bar and is made anew at each appearance.
 */
#pragma once

#include <memory>
#include <string>

#include "foundation/WithScreenRequests.h"
#include "messaging/settings/login/KOVALoginViews.h"
#include "messaging/settings/login/KOVARegisterViewControllerDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

struct Notification;

namespace ui {
class GestureRecognizer;
}

// Signs in to the messaging service with an account of its own, stores the login data and
// makes the messaging tab bar the window's root; leads to the registration of a test account.
class KOVALoginViewController : public WithScreenRequests<ui::ViewController>,
                                public ui::TextFieldDelegate,
                                public KOVARegisterViewControllerDelegate {
  public:
    ~KOVALoginViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    // Portrait only, in line with shouldAutorotate.
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }
    bool useClearBar() const override { return true; }

    // The shared end of the done button's touch and the Return key.
    void doLogin();
    void onTouchLogin();
    void onTouchRegister();
    void prepareShowLog(ui::GestureRecognizer& gesture);
    void showSDKLog();
    void showDemoLog();

    // This and the next three accessors return null pointers until viewDidLoad has filled views_.
    const std::shared_ptr<ui::TextField>& usernameTextField() const { return views_.usernameTextField; }
    const std::shared_ptr<ui::TextField>& passwordTextField() const { return views_.passwordTextField; }
    const std::shared_ptr<ui::Button>& registerButton() const { return views_.registerButton; }
    const std::shared_ptr<ui::ImageView>& logo() const { return views_.logo; }
    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }

    // KOVARegisterViewControllerDelegate
    void registDidComplete_password(const std::string& account, const std::string& password) override;

    // ui::TextFieldDelegate
    void textFieldDidBeginEditing(ui::TextField& textField) override;
    // Returns false for a newline, which starts the login instead of entering the text.
    bool textField_shouldChangeCharactersInRange_replacementString(ui::TextField& textField, ui::Range range,
                                                                   const std::string& string) override;

    void touchesBegan_withEvent(const ui::Touch& touch) override;

  private:
    void keyboardWillShow(const Notification& notice);
    void updateDoneButton();
    void presentLog(const std::shared_ptr<ui::ViewController>& viewer);

    // Filled once in viewDidLoad.
    KOVALoginView views_;
    // Null until the first viewWillAppear and replaced at each later one, so a pointer kept from
    // outside may refer to a button no longer shown.
    std::shared_ptr<ui::Button> doneButton_;
};

}  // namespace parlivo
