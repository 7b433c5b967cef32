#pragma once

#include <memory>

#include "account/AccountTable.h"
#include "foundation/BaseViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace parlivo {

// Changes the signed-in user's password: the old one and the new one twice. Once the server
// accepts, the user may choose to sign in again: the application and the messaging service
// are then signed out and "PasswordChanged" is posted.
class ChangePsdViewController : public BaseViewController,
                                public AccountTable::Delegate,
                                public ui::TableViewDataSource,
                                public ui::TextFieldDelegate {
  public:
    void viewDidLoad() override;

    void postRequest();

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;

  private:
    void signOutForTheNewPassword();

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::TextField> oldPsdTextField_;
    std::shared_ptr<ui::TextField> psdTextField_;
    std::shared_ptr<ui::TextField> confirmPsdTextField_;
};

}  // namespace parlivo
