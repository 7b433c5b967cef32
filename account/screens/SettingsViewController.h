/*
 * Declares the settings table screen, which acts as its own delegate and data source, so the table
 * asks this one object for its rows and reports taps to it.
 */
#pragma once

#include <memory>

#include "foundation/BaseViewController.h"
#include "platform/ui/TableView.h"

namespace parlivo {

// "设置": the download records and, when the current user's shelf has books, cache clearing.
class SettingsViewController : public BaseViewController,
                               public ui::TableViewDelegate,
                               public ui::TableViewDataSource {
  public:
    // Builds the table, so `tableView()` returns null until this has run.
    void viewDidLoad() override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // The same height is returned for each row, whatever the index path.
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace parlivo
