#pragma once

#include <memory>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/im/ImLoginObserver.h"
#include "platform/im/ImLoginService.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

// "多端登录管理": the account's other signed-in devices, each signed off by its row's kick button
// or by swipe-to-delete. It follows the client's changes while it exists and closes itself
// when the last other device has gone.
class KOVAClientsTableViewController : public WithScreenRequests<ui::ViewController>,
                                       public ui::TableViewEditingDataSource,
                                       public ui::TableViewDelegate,
                                       public ImLoginObserver,
                                       public ui::InterfaceRotationObserver {
  public:
    ~KOVAClientsTableViewController() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Reads the devices again from the client and shows them.
    void reload();

    void onMultiLoginClientsChanged() override;
    // The picture header is sized again for the turned screen.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool tableView_canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_commitEditingStyle_forRowAtIndexPath(ui::TableView& tableView,
                                                        ui::TableViewCellEditingStyle editingStyle,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    // Sizes the header for the view's size and sets it as the table's header.
    void setTableHeader(const std::shared_ptr<ui::View>& header);
    void kick(const ImLoginClient& client, bool tellFailure);

    std::shared_ptr<ui::TableView> tableView_;
    std::vector<ImLoginClient> clients_;
    std::weak_ptr<ImLoginService> observed_;  // from the view's loading on
};

}  // namespace parlivo
