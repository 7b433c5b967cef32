#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

struct ImPushSetting;

// "免打扰设置": the daily period without push alerts, switched on and off, its start and end
// each set on a time picker. The setting is the messaging client's; the rows are built from it
// afresh every time.
class KOVANoDisturbSettingViewController : public WithScreenRequests<ui::ViewController>,
                                           public ui::InterfaceRotationObserver {
  public:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Run on leaving once the client has answered an update (a refused one too), for the
    // opener to show the period it now holds.
    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

    void refreshData();
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // The rows are laid out again for the turned screen.
    void didRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;

  private:
    void buildData();
    void onActionNoDisturbingSettingValueChange(bool on);
    void onActionSetNoDisturbingStart();
    void onActionSetNoDisturbingEnd();
    // Shows the picker at the time given; the picked time goes to `picked` while the screen lives.
    void pickTime(int hour, int minute, std::function<void(int hour, int minute)> picked);
    void updateAPNSSetting(const ImPushSetting& setting);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ChatKitTable> delegator_;
    std::vector<ChatKitTableSection> data_;
    std::function<void()> handler_;
    bool isUpdate_ = false;
};

}  // namespace parlivo
