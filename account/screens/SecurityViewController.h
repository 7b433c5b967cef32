#pragma once

#include <memory>

#include "account/AccountTable.h"
#include "foundation/BaseViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace parlivo {

// Whether a mobile number and an e-mail address are bound to the account, each row leading to
// the bound screen or, when nothing is bound, to the bind screen.
class SecurityViewController : public BaseViewController,
                               public AccountTable::Delegate,
                               public ui::TableViewDataSource {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Label>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<ui::Label>& emailLabel() const { return emailLabel_; }

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The screen the phone or e-mail row opens: the bound account (going back one screen)
    // when the login user has one, else the form that binds it.
    static std::shared_ptr<BaseViewController> bindingScreen(bool phone);

  private:
    void showBoundValues();

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> phoneLabel_;
    std::shared_ptr<ui::Label> emailLabel_;
};

}  // namespace parlivo
