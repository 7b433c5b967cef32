#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "messaging/notifications/ZYNSystemNotificationCellDelegate.h"
#include "platform/im/ImSystemNotificationObserver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class ImSystemNotificationService;

// "验证消息": the account's friend and team requests and their answers, newest first, 20 at a
// time. A waiting request is accepted or refused in its row; rows are deleted one by one or
// all at once; everything is marked read when the screen goes, if anything was unread.
class KOVASystemNotificationViewController : public WithScreenRequests<ui::ViewController>,
                                             public ui::TableViewEditingDataSource,
                                             public ui::TableViewDelegate,
                                             public ImSystemNotificationObserver,
                                             public ZYNSystemNotificationCellDelegate {
  public:
    ~KOVASystemNotificationViewController() override;

    void viewDidLoad() override;

    void onReceiveSystemNotification(const ImSystemNotification& notification) override;
    void onAccept(const ImSystemNotification& notification) override;
    void onRefuse(const ImSystemNotification& notification) override;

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
    void loadMore();
    void clearAll();
    void answer(const ImSystemNotification& notification, bool accept);
    // The outcome of an answer: the toast and the status of a success, and what an error does.
    struct Outcome {
        std::string successToast;
        int successStatus;
        // An error's toast by its code, none for "the request has expired".
        std::function<std::optional<std::string>(int code)> errorToast;
    };
    template <class Operation, class... Arguments>
    void send(std::int64_t notificationId, Outcome outcome, Operation operation, Arguments&&... arguments);
    void setHandleStatus(std::int64_t notificationId, int status);
    void toast(const std::string& text);

    std::weak_ptr<ImSystemNotificationService> observed_;  // from the view's loading on
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<ImSystemNotification> notifications_;
    bool shouldMarkAsRead_ = false;
};

}  // namespace parlivo
