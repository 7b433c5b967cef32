#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/AccountTable.h"
#include "foundation/BaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace parlivo {

class Timer;

// Binds a new mobile number or e-mail address to the signed-in account, proven by the login
// password and by a code sent to the new address. The twins differ only in their texts, the
// address rule and the bound screen they lead to after a first binding.
class BindAccountViewController : public BaseViewController,
                                  public AccountTable::Delegate,
                                  public ui::TableViewDataSource,
                                  public ui::TextFieldDelegate {
  public:
    ~BindAccountViewController() override;
    void viewDidLoad() override;

    bool isNeedPush() const { return isNeedPush_; }
    void setIsNeedPush(bool needPush) { isNeedPush_ = needPush; }

    void sendCode();
    void bindMobile();
    void updateCodeBtn();
    void gotoBindedView();

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;

  protected:
    struct Texts {
        const char* title;
        const char* hint;
        const char* addressName;
        const char* addressPlaceholder;
        const char* addressMessage;
    };
    virtual const Texts& texts() const = 0;
    virtual bool isValidAddress(const std::string& address) const = 0;
    // The bound screen pushed after a first binding.
    virtual std::shared_ptr<BaseViewController> boundScreen() const = 0;

    std::shared_ptr<ui::TextField> psdTextField_;
    std::shared_ptr<ui::TextField> addressTextField_;
    std::shared_ptr<ui::TextField> codeTextField_;
    std::shared_ptr<ui::Button> codeBtn_;

  private:
    std::string typedAddress() const;

    bool isNeedPush_ = false;
    std::int32_t sec_ = 0;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::shared_ptr<Timer> timer_;
};

class BindMobileViewController : public BindAccountViewController {
  public:
    const std::shared_ptr<ui::TextField>& phoneTextField() const { return addressTextField_; }

  protected:
    const Texts& texts() const override;
    bool isValidAddress(const std::string& address) const override;
    std::shared_ptr<BaseViewController> boundScreen() const override;
};

class BindEmailViewController : public BindAccountViewController {
  public:
    const std::shared_ptr<ui::TextField>& emailTextField() const { return addressTextField_; }

  protected:
    const Texts& texts() const override;
    bool isValidAddress(const std::string& address) const override;
    std::shared_ptr<BaseViewController> boundScreen() const override;
};

}  // namespace parlivo
