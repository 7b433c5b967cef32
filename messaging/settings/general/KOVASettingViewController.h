#pragma once

#include <memory>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImUserObserver.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

namespace ui {
class Label;
}
class ImUserService;
class KOVALogUploader;
struct Notification;

// The messaging settings: the account, alerts, the no-disturb period and clearing the records;
// with the log viewers, the log upload, the custom notifications and the messaging log-out,
// which no row runs.
class KOVASettingViewController : public WithScreenRequests<ui::ViewController>,
                                  public ImUserObserver,
                                  public ui::InterfaceRotationObserver {
  public:
    ~KOVASettingViewController() override;

    void viewDidLoad() override;

    void refreshData();

    void onActionNoDisturbingSetting();
    void onTouchCleanAllChatRecord();
    void onTouchShowLog();
    void showDemoConfig();
    void showSDKLog();
    void showDemoLog();
    void onTouchUploadLog();
    void onTouchCustomNotify();
    void onTouchAbout();
    void logoutCurrentAccount();
    void onActionPhoneVoiceReceiver() {}

    void onUserInfoChanged(const ImUser& user) override;
    // The rows are laid out again for the turned screen.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Label>& versionLabel() const { return versionLabel_; }

  private:
    void buildData();
    void onCustomNotifyChanged();
    void onUserInfoHasUpdatedNotification(const Notification& notification);
    void presentLogViewer(std::shared_ptr<ui::ViewController> viewer);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> versionLabel_;
    std::vector<ChatKitTableSection> data_;
    std::shared_ptr<ChatKitTable> delegator_;
    std::shared_ptr<KOVALogUploader> logUploader_;
    // The service this screen registered with, to leave it on going away.
    std::weak_ptr<ImUserService> observedUserService_;
};

}  // namespace parlivo
