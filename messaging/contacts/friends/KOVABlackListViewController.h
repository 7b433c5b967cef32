/*
 * Declares a screen that is at once its table's data source and delegate and the delegate of its
 * cells, picker and header, so their callbacks all work on the same data_. viewDidLoad has to run
 * first, as it fills the rows and makes the views. From then on a swipe leads through the commit
 * method to released, and the add button leads through onOpera and the picker to didFinishSelect.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "messaging/contacts/list/KOVAUserListCell.h"
#include "messaging/conversations/KOVAListHeaderDelegate.h"
#include "platform/chatkit/ChatKitContactPicker.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class KOVAListHeader;

// The users the messaging user has blocked, released by a swipe, added from the friends. The
// list is read when the screen opens and after each block made here.
class KOVABlackListViewController : public WithScreenRequests<ui::ViewController>,
                                    public ui::TableViewEditingDataSource,
                                    public ui::TableViewDelegate,
                                    public KOVAUserListCellDelegate,
                                    public ChatKitContactPickerDelegate,
                                    public KOVAListHeaderDelegate {
  public:
    // Null until viewDidLoad has run, as is the header.
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<KOVAListHeader>& header() const { return header_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_commitEditingStyle_forRowAtIndexPath(ui::TableView& tableView,
                                                        ui::TableViewCellEditingStyle editingStyle,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;

    void didTouchUserListAvatar(const std::string& userId) override;
    void didFinishSelect(const std::vector<std::string>& ids) override;

  private:
    void setUpNavItem();
    // Static because it builds its result from the service and the kit alone; the caller decides
    // when data_ is replaced.
    static std::vector<std::shared_ptr<KOVAContactDataMember>> myBlackListUser();
    void onOpera();
    void refreshSubviews();
    // Called once the service has accepted the release; a user without a row is ignored.
    void released(const std::string& userId);

    std::shared_ptr<ui::TableView> tableView_;
    // Element n is row n of section 0, so a change here needs a matching reload or row deletion in
    // the table.
    std::vector<std::shared_ptr<KOVAContactDataMember>> data_;
    std::shared_ptr<KOVAListHeader> header_;
};

}  // namespace parlivo
