#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/BaseViewController.h"
#include "platform/ui/TableView.h"
#include "records/ModelClass.h"

namespace parlivo {

// Confirms joining the class found by its number: its cover, name, teacher and school, and the
// user's full name when the account has none; "加入" sends the membership request and goes
// back to the class list.
class JoinDetailClassController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
  public:
    void viewDidLoad() override;
    void joinClassAction();

    // Absent when the class details lacked a required field.
    const std::shared_ptr<ModelClass>& joinedClass() const { return joinedClass_; }
    void setJoinedClass(std::shared_ptr<ModelClass> joinedClass) { joinedClass_ = std::move(joinedClass); }
    const std::string& editOfRealName() const { return editOfRealName_; }
    const std::shared_ptr<ui::TableView>& tableV_joinClass() const { return tableV_joinClass_; }

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> tableView_titleForHeaderInSection(ui::TableView& tableView,
                                                                 int section) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> tableView_heightForFooterInSection(ui::TableView& tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    std::shared_ptr<ui::TableViewCell> headerCell() const;
    std::shared_ptr<ui::TableViewCell> detailCell(const std::string& title) const;
    // The name typed here, else the account's, trimmed ("" for none).
    std::string knownFullName() const;
    void joined();

    std::shared_ptr<ModelClass> joinedClass_;
    std::string editOfRealName_;
    bool isJoining_ = false;  // from a join's request until a refusal or failure answers it
    std::shared_ptr<ui::TableView> tableV_joinClass_;
    std::vector<std::vector<std::string>> dataSources_;
};

}  // namespace parlivo
