#pragma once

#include <memory>

#include "foundation/WithScreenRequests.h"
#include "messaging/settings/login/KOVALoginViews.h"
#include "messaging/settings/login/KOVARegisterViewControllerDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

struct Notification;

// Registers a test account on the chat-room directory server and hands the account and the
// typed password back to its delegate (the login screen).
class KOVARegisterViewController : public WithScreenRequests<ui::ViewController>,
                                   public ui::TextFieldDelegate {
  public:
    ~KOVARegisterViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskPortrait; }
    bool useClearBar() const override { return true; }

    void onChanged();
    void onRegister();
    void exist();
    // The lengths of the fields as typed, account first: the first one out of its limits
    // shows its message and answers false.
    bool check();

    std::shared_ptr<KOVARegisterViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KOVARegisterViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    const std::shared_ptr<ui::TextField>& accountTextfield() const { return views_.accountTextfield; }
    const std::shared_ptr<ui::TextField>& nicknameTextfield() const { return views_.nicknameTextfield; }
    const std::shared_ptr<ui::TextField>& passwordTextfield() const { return views_.passwordTextfield; }
    const std::shared_ptr<ui::View>& containView() const { return views_.containView; }
    const std::shared_ptr<ui::Button>& existedButton() const { return views_.existedButton; }
    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }

    // ui::TextFieldDelegate
    bool textField_shouldChangeCharactersInRange_replacementString(ui::TextField& textField, ui::Range range,
                                                                   const std::string& string) override;

    void touchesBegan_withEvent(const ui::Touch& touch) override;

  private:
    void keyboardWillChangeFrame(const Notification& notice);
    void toast(const std::string& text);

    KOVARegisterView views_;
    std::shared_ptr<ui::Button> doneButton_;
    std::weak_ptr<KOVARegisterViewControllerDelegate> delegate_;
};

}  // namespace parlivo
