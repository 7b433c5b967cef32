#pragma once

#include <memory>

#include "foundation/BaseViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace parlivo {

// "用户中心": the signed-in user's account screens (profile, password change, account security).
// A fourth row, the teacher audit with its status, exists but the row count never shows it.
class UserCenterViewController : public BaseViewController,
                                 public ui::TableViewDelegate,
                                 public ui::TableViewDataSource {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    // Asks the server for a teacher's audit status and puts its word into `statusLabel`.
    void checkUserAudit();

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    void layoutView();

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> statusLabel_;
};

}  // namespace parlivo
