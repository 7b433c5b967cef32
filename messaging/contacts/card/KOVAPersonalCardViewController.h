#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImUserObserver.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

namespace ui {
class LongPressGestureRecognizer;
}

// One user's card: profile, alias, alerts, black list, chat. The rows follow the client: what
// the signed-in account is to the user (itself, a friend, a stranger) decides which show.
class KOVAPersonalCardViewController : public WithScreenRequests<ui::ViewController>,
                                       public ImUserObserver,
                                       public ui::InterfaceRotationObserver {
  public:
    explicit KOVAPersonalCardViewController(std::string userId) : userId_(std::move(userId)) {}
    static std::shared_ptr<KOVAPersonalCardViewController> initWithUserId(const std::string& userId) {
        return std::make_shared<KOVAPersonalCardViewController>(userId);
    }
    ~KOVAPersonalCardViewController() override;

    const std::string& userId() const { return userId_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Reads the user record again and rebuilds the table.
    void refresh();

    void onUserInfoChanged(const ImUser& user) override;
    void onFriendChanged(const ImUser& user) override;
    // The rows are laid out again for the turned screen.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

    // Pushes the editor of the signed-in user's own profile; no row of the card offers it.
    void onActionEditMyInfo();

  private:
    void buildData();
    void onAction(const std::string& action, ui::TableViewCell& cell);
    void onActionEditAlias();
    void onActionNeedNotifyValueChange(bool notify);
    void onActionBlackListValueChange(bool blocked);
    void chat();
    void deleteFriend();
    void addFriend();
    void sendFriendRequest(const ImUserRequest& request);
    void onUserInfoHasUpdatedNotification(const std::vector<std::string>& userIds);

    std::string userId_;
    std::optional<ImUser> user_;
    std::vector<ChatKitTableSection> data_;
    std::shared_ptr<ChatKitTable> delegator_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
};

}  // namespace parlivo
