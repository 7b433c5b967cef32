#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BaseViewController.h"
#include "library/ModelBookStoreUnitDownload.h"
#include "platform/ui/TableView.h"

namespace parlivo {

// "下载记录": the current user's finished downloads (user 0's when signed out) by day, newest day
// first, in stored order within a day. Read once when the screen loads; nothing to tap.
class DownloadRecordViewController : public BaseViewController,
                                     public ui::TableViewDelegate,
                                     public ui::TableViewDataSource {
  public:
    using Records = std::vector<std::shared_ptr<ModelBookStoreUnitDownload>>;

    void viewDidLoad() override;

    // Made on first use.
    const std::shared_ptr<ui::TableView>& tableView();
    const std::map<std::string, Records>& recordsDict() const { return recordsDict_; }
    const std::vector<std::string>& sortedKeys() const { return sortedKeys_; }

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::optional<std::string> tableView_titleForHeaderInSection(ui::TableView& tableView,
                                                                 int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;

  private:
    const Records& recordsOfSection(int section) const;

    std::shared_ptr<ui::TableView> tableView_;
    std::map<std::string, Records> recordsDict_;
    std::vector<std::string> sortedKeys_;
};

}  // namespace parlivo
