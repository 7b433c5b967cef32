#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "messaging/managers/KOVACustomNotificationObject.h"
#include "platform/chatkit/ChatKitContactPicker.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class KOVACustomSysNotificationSender;

// The received text notices kept on the device, newest first (the 10 newest only), which the
// user deletes one by one or all at once; opening it marks every notice read. "+" composes a
// notice to a friend or a team.
class KOVACustomSysNotificationViewController : public WithScreenRequests<ui::ViewController>,
                                                public ui::TableViewEditingDataSource,
                                                public ui::TableViewDelegate,
                                                public ChatKitContactPickerDelegate {
  public:
    KOVACustomSysNotificationViewController();
    ~KOVACustomSysNotificationViewController() override;

    void viewDidLoad() override;
    void setupNav();

    // Offers "单聊" and "群组", each opening the picker of its kind.
    void addCustomNotification();
    // Deletes every stored notice, with no confirmation.
    void clearAll();
    // The first id picked gets a notice of the text typed into an alert.
    void didFinishSelect(const std::vector<std::string>& ids) override;

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableView_commitEditingStyle_forRowAtIndexPath(ui::TableView& tableView,
                                                        ui::TableViewCellEditingStyle editingStyle,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableView_heightForRowAtIndexPath(ui::TableView& tableView,
                                                            const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  private:
    void pickTargets(std::shared_ptr<ChatKitContactPickConfig> config, int sessionType);
    void sendTypedText(const std::string& typed, const std::string& target);

    std::shared_ptr<ui::TableView> tableView_;
    std::vector<KOVACustomNotificationObject> data_;
    int sendSessionType_ = 0;  // 0 one-to-one, 1 team
    std::unique_ptr<KOVACustomSysNotificationSender> sender_;
};

}  // namespace parlivo
