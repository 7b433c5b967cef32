#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "messaging/contacts/list/KOVAContactUtilCell.h"
#include "messaging/util/KOVATeamCreation.h"
#include "platform/chatkit/ChatKitContactDataCell.h"
#include "platform/im/ImLoginObserver.h"
#include "platform/im/ImSystemNotificationObserver.h"
#include "platform/im/ImUserObserver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class ImClient;
class KOVAGroupedContacts;
struct ImCreateTeamOption;

// The contacts page: four utility rows (verification notices, discussion groups, class groups,
// black list) over the friends grouped by the initial of their names, with a section index. A
// friend's row opens the friend's card and swipes to delete the friend; "+" adds a friend,
// creates a group or searches one. The messaging home holds it as its right-hand page; what it
// opens goes on the home's stack. Every change the client reports rebuilds it.
class KOVAContactViewController : public WithScreenRequests<ui::ViewController>,
                                  public ui::TableViewEditingDataSource,
                                  public ui::TableViewDelegate,
                                  public ImSystemNotificationObserver,
                                  public ImLoginObserver,
                                  public ImUserObserver,
                                  public ChatKitContactDataCellDelegate,
                                  public KOVAContactUtilCellDelegate {
  public:
    // The picker's finish callback: the accounts picked, in the order picked.
    using MemberSelection = KOVATeamCreation::MemberSelection;

    KOVAContactViewController();
    ~KOVAContactViewController() override;

    void viewDidLoad() override;

    // Rebuilds the friends and the utility rows (the table is not reloaded).
    void prepareData();
    void setUpNavItem();
    // The "+" sheet.
    void onOpera();
    void presentMemberSelector(MemberSelection finished);
    void enterPersonalCard(const std::string& userId);
    // The chat with oneself.
    void onEnterMyComputer();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<KOVAGroupedContacts>& contacts() const { return contacts_; }

    // KOVAContactUtilCellDelegate
    void onPressUtilImage(const std::string& title) override;
    // ChatKitContactDataCellDelegate
    void onPressAvatar(const std::string& memberId) override;
    // ImSystemNotificationObserver
    void onSystemNotificationCountChanged(std::int64_t unreadCount) override;
    // ImLoginObserver
    void onLogin(int step) override;
    // ImUserObserver
    void onUserInfoChanged(const ImUser& user) override;
    void onFriendChanged(const ImUser& user) override;
    void onBlackListChanged() override;

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> tableView_titleForHeaderInSection(ui::TableView& tableView,
                                                                 int section) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
    int tableView_sectionForSectionIndexTitle_atIndex(ui::TableView& tableView, const std::string& title,
                                                      int index) override;
    bool tableView_canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_commitEditingStyle_forRowAtIndexPath(ui::TableView& tableView,
                                                        ui::TableViewCellEditingStyle editingStyle,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    void refresh();
    void deleteFriend(const std::string& userId);
    void push(std::shared_ptr<ui::ViewController> screen);
    void toast(const std::string& text);

    std::shared_ptr<ImClient> client_;
    bool observing_ = false;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<KOVAGroupedContacts> contacts_;
};

}  // namespace parlivo
