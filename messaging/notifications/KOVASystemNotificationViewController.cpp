/*
 * Runs the list of system notifications and carries out the user's answers to them. Loading the
 * view registers it as an observer and fetches the first page; further pages are appended at the
 * end and live arrivals are inserted at the front, so notifications_ stays newest first. A tap in
 * a cell comes back through onAccept or onRefuse to answer, which picks the service call, and send
 * runs it and turns the result into a toast, a stored status or both. Entries are found again by
 * id after a call, since the list may have changed meanwhile. The destructor ends the observation
 * and marks everything read if needed.
 */
#include "messaging/notifications/KOVASystemNotificationViewController.h"

#include <algorithm>

#include "messaging/notifications/KOVASystemNotificationCell.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImTeamService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

namespace {

constexpr const char* kSystemNotificationReuseIdentifier = "reuseIdentifier";
// Serves both as the fetch limit and as the measure of whether a page came back full.
constexpr int kNotificationsPageSize = 20;
constexpr double kRowHeight = 70;

std::shared_ptr<ImSystemNotificationService> notificationService() {
    return ImClient::instance()->systemNotificationService();
}

// A team call's error: 408 asks to try again, 803 (for an invitation) says the team is gone;
// any other leaves the request expired.
std::function<std::optional<std::string>(int)> teamErrors(bool invitation) {
    return [invitation](int code) -> std::optional<std::string> {
        if (code == kImErrorNotConnected) {
            return "网络问题，请重试";
        }
        // The flag matters only for a missing team. For an application the same code falls through
        // to no text, and send then marks the request expired.
        if (invitation && code == kImErrorTeamNotFound) {
            return "群不存在";
        }
        return std::nullopt;
    };
}

// A friend answer's every error asks to try again.
std::function<std::optional<std::string>(int)> friendErrors(std::string text) {
    // A text comes back for every code, so a failed friend answer is never marked expired: its
    // status stays as it was and the buttons remain for another try.
    return [text = std::move(text)](int) -> std::optional<std::string> { return text; };
}

}  // namespace

KOVASystemNotificationViewController::~KOVASystemNotificationViewController() {
    // The lock fails if the view was never loaded or the service is gone, and then there is
    // nothing to undo. The observer is removed by its plain address, because shared_from_this no
    // longer works during destruction.
    if (const auto service = observed_.lock()) {
        service->removeObserver(this);
        if (shouldMarkAsRead_) {
            service->markAllNotificationsAsRead();
        }
    }
}

void KOVASystemNotificationViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle("验证消息");
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // Registration has to come before the first row is asked for, as the dequeue by index path
    // creates cells through it. The Subtitle style provides the detail label that the cell writes
    // to.
    tableView_->registerClass_forCellReuseIdentifier(
        [](const std::string& identifier) {
            return ui::make<KOVASystemNotificationCell>(ui::TableViewCellStyle::Subtitle, identifier);
        },
        kSystemNotificationReuseIdentifier);
    const auto self = shared_from_this();
    tableView_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);

    // Kept so that the destructor removes the observer from the very service it was added to.
    observed_ = notificationService();
    notificationService()->addObserver(std::dynamic_pointer_cast<ImSystemNotificationObserver>(self));

    const auto first = notificationService()->fetchSystemNotifications(std::nullopt, kNotificationsPageSize);
    if (!first.empty()) {
        notifications_ = first;
        // Only the newest entry's flag is checked here; an arrival while the screen is open sets
        // shouldMarkAsRead_ as well.
        shouldMarkAsRead_ = !first.front().read;
    }
    // A short page means nothing older is left: 7 entries get an empty footer. Exactly 20 get the
    // button even if no more exist, and the first tap then finds an empty page and changes
    // nothing.
    if (first.size() < static_cast<std::size_t>(kNotificationsPageSize)) {
        tableView_->setTableFooterView(ui::View::create());
    } else {
        auto more = ui::Button::create({0, 0, 320, 40});
        more->setTitle_forState("载入更多", ui::ControlStateNormal);
        more->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { loadMore(); });
        tableView_->setTableFooterView(more);
    }
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle_style_target_action(
        "清空", ui::BarButtonItem::Style::Plain, weak_from_this(),
        [this](ui::BarButtonItem&) { clearAll(); }));
}

void KOVASystemNotificationViewController::loadMore() {
    // This can happen because clearAll empties the list but leaves the footer button in place.
    if (notifications_.empty()) {
        return;  // nothing to page after
    }
    // The oldest loaded entry marks where the next page starts, so notifications_ must keep its
    // order for paging to work.
    const auto more =
        notificationService()->fetchSystemNotifications(notifications_.back(), kNotificationsPageSize);
    if (!more.empty()) {
        notifications_.insert(notifications_.end(), more.begin(), more.end());
        tableView_->reloadData();
    }
}

void KOVASystemNotificationViewController::clearAll() {
    // An answer still under way is not cancelled here. When it returns, setHandleStatus finds no
    // entry with its id and stores nothing.
    notificationService()->deleteAllNotifications();
    notifications_.clear();
    tableView_->reloadData();
}

void KOVASystemNotificationViewController::onReceiveSystemNotification(
    const ImSystemNotification& notification) {
    notifications_.insert(notifications_.begin(), notification);
    // Makes the destructor mark the new arrival read, even if the first page had nothing unread.
    shouldMarkAsRead_ = true;
    tableView_->reloadData();
}

void KOVASystemNotificationViewController::onAccept(const ImSystemNotification& notification) {
    answer(notification, true);
}

void KOVASystemNotificationViewController::onRefuse(const ImSystemNotification& notification) {
    answer(notification, false);
}

// Starts a service call given as a member function, its service and its arguments, with the result
// handlers appended last. The handlers hold the id and the outcome by value, because the
// notification passed to answer need not exist any more when they run.
template <class Operation, class... Arguments>
void KOVASystemNotificationViewController::send(std::int64_t notificationId, Outcome outcome,
                                                Operation operation, Arguments&&... arguments) {
    requests().call(operation, std::forward<Arguments>(arguments)...,
                    whenDone([this, notificationId, outcome] {
                        toast(outcome.successToast);
                        setHandleStatus(notificationId, outcome.successStatus);
                        tableView_->reloadData();
                    }).onError([this, notificationId, outcome](const ImError& error) {
                        // With a text, the error is only shown and the status stays untouched, so
                        // the row can be answered again. Without one, status 3 is stored and the
                        // row changes from buttons to "已过期".
                        if (const auto text = outcome.errorToast(error.code)) {
                            toast(*text);
                        } else {
                            setHandleStatus(notificationId, 3);
                        }
                        // Reloading makes each visible cell run update again, which is how buttons
                        // give way to the answer text.
                        tableView_->reloadData();
                    }));
}

// For team types targetID is the team and sourceID the other user. Each outcome pairs a toast with
// the status to store, 1 for accepting and 2 for refusing, the same numbers the cell turns into
// text. Accepting an application that succeeds thus shows "同意成功", stores 1 and leaves the row
// reading "已同意".
void KOVASystemNotificationViewController::answer(const ImSystemNotification& notification, bool accept) {
    const auto teams = ImClient::instance()->teamService();
    const auto id = notification.notificationId;
    const auto& team = notification.targetID;
    const auto& other = notification.sourceID;
    switch (notification.type) {
        case ImSystemNotificationTypeTeamApply:
            if (accept) {
                send(id, {"同意成功", 1, teamErrors(false)}, &ImTeamService::passApplyToTeam, teams, team,
                     other);
            } else {
                // The refusing team calls take one more string than the accepting ones, and it is
                // passed empty.
                send(id, {"拒绝成功", 2, teamErrors(false)}, &ImTeamService::rejectApplyToTeam, teams, team,
                     other, std::string());
            }
            break;
        case ImSystemNotificationTypeTeamInvite:
            if (accept) {
                send(id, {"接受成功", 1, teamErrors(true)}, &ImTeamService::acceptInvite, teams, team, other);
            } else {
                send(id, {"拒绝成功", 2, teamErrors(true)}, &ImTeamService::rejectInvite, teams, team, other,
                     std::string());
            }
            break;
        case ImSystemNotificationTypeFriendAdd: {
            // Both friend answers go through the same service call and differ only in the
            // operation sent. Other friend notifications don't get here from a cell, which hides
            // its buttons for them.
            const ImUserRequest request{other, accept ? ImUserAddOperationVerify : ImUserAddOperationReject,
                                        ""};
            send(id,
                 accept ? Outcome{"验证成功", 1, friendErrors("验证失败,请重试")}
                        : Outcome{"拒绝成功", 2, friendErrors("拒绝失败,请重试")},
                 &ImUserService::requestFriend, ImClient::instance()->userService(), request);
            break;
        }
        default:
            break;  // nothing to answer
    }
}

void KOVASystemNotificationViewController::setHandleStatus(std::int64_t notificationId, int status) {
    // Searched by id, not by row, since rows shift while a call runs: an entry answered at row 0
    // sits at row 1 once a new one arrives.
    const auto found =
        std::find_if(notifications_.begin(), notifications_.end(),
                     [&](const ImSystemNotification& each) { return each.notificationId == notificationId; });
    if (found == notifications_.end()) {
        return;  // deleted meanwhile
    }
    // The entry is changed before it is passed on, so the service receives the new status and the
    // list matches what it is given to save.
    found->handleStatus = status;
    notificationService()->saveHandleStatus(*found);
}

void KOVASystemNotificationViewController::toast(const std::string& text) {
    requests().toast(text, ToastPlace::CentreOfStack);
}

int KOVASystemNotificationViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(notifications_.size());
}

std::shared_ptr<ui::TableViewCell> KOVASystemNotificationViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The unchecked cast holds because this identifier is registered with a factory that makes
    // this cell class.
    auto cell = std::static_pointer_cast<KOVASystemNotificationCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(kSystemNotificationReuseIdentifier,
                                                                 indexPath));
    cell->update(notifications_.at(static_cast<std::size_t>(indexPath.row)));
    // Set on each use, as a newly made cell has no delegate. The cell keeps it weakly, so cells
    // don't keep the screen alive.
    cell->setActionDelegate(std::dynamic_pointer_cast<ZYNSystemNotificationCellDelegate>(shared_from_this()));
    return cell;
}

bool KOVASystemNotificationViewController::tableView_canEditRowAtIndexPath(ui::TableView&,
                                                                           const ui::IndexPath&) {
    return true;
}

void KOVASystemNotificationViewController::tableView_commitEditingStyle_forRowAtIndexPath(
    ui::TableView& tableView, ui::TableViewCellEditingStyle, const ui::IndexPath& indexPath) {
    const auto row = notifications_.begin() + indexPath.row;
    // Copied first, because the erase invalidates the iterator and the service still needs the
    // entry. The erase in turn precedes the table's deletion, which expects the row count to be
    // one lower already.
    const auto removed = *row;
    notifications_.erase(row);
    notificationService()->deleteNotification(removed);
    tableView.deleteRowsAtIndexPaths_withRowAnimation({indexPath}, ui::TableViewRowAnimation::Fade);
}

std::optional<double> KOVASystemNotificationViewController::tableView_heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void KOVASystemNotificationViewController::tableView_didSelectRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
}

}  // namespace parlivo
