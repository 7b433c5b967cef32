/*
 * Runs the screen that lists stored text notices and composes new ones. On loading it builds the
 * table, reads a first batch from the store into data_, marks everything read and announces the
 * changed count; after that the table is fed from data_ alone, so each deletion changes both the
 * store and data_. Composing is a chain of callbacks: an action sheet chooses the kind, a contact
 * picker returns ids, an alert takes the text, and the sender gets the result. sendSessionType_
 * carries the chosen kind from the first step to the last.
 */
#include "messaging/notifications/KOVACustomSysNotificationViewController.h"

#include "messaging/chat/KOVACustomSysNotificationSender.h"
#include "messaging/managers/KOVACustomNotificationDB.h"
#include "messaging/managers/KOVANotificationCenter.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "messaging/views/UIActionSheetKOVABlock.h"
#include "messaging/views/UIAlertViewKOVABlock.h"
#include "platform/chatkit/ChatKitContactPickConfig.h"
#include "platform/core/JsonNesting.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"
#include "platform/im/ImSession.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace parlivo {

namespace {

constexpr int kNoticesShown = 10;
constexpr double kNoticeRowHeight = 55;
constexpr const char* kNoticeReuseIdentifier = "reuseIdentifier";
// The composing sheet's buttons, then the alert's.
constexpr int kOneToOneButton = 0;
constexpr int kTeamButton = 1;
constexpr int kConfirmSendButton = 1;

}  // namespace

// Both are defined here, not in the header, because sender_ is a unique_ptr to a class the header
// only forward-declares, and destroying it needs the complete type.
KOVACustomSysNotificationViewController::KOVACustomSysNotificationViewController() = default;
KOVACustomSysNotificationViewController::~KOVACustomSysNotificationViewController() = default;

void KOVACustomSysNotificationViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    tableView_ = ui::TableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    const auto self = shared_from_this();
    tableView_->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);

    setupNav();
    const auto store = KOVACustomNotificationDB::sharedInstance();
    // A null store leaves data_ empty, and the table then simply has no rows.
    if (store) {
        data_ = store->fetchNotifications_limit(std::nullopt, kNoticesShown);
    }
    tableView_->setTableFooterView(ui::View::create());
    if (store) {
        store->markAllNotificationsAsRead();
    }
    // Posted after the marking, so an observer that reads the unread count again sees the result
    // of it.
    NotificationCenter::defaultCenter().post(kKOVACustomNotificationCountChanged);
    // sendTypedText uses sender_ without a null check, so it has to exist before the user can get
    // through the composing steps.
    sender_ = std::make_unique<KOVACustomSysNotificationSender>();
}

void KOVACustomSysNotificationViewController::setupNav() {
    setTitle("自定义系统通知");
    // The buttons get a weak reference to the screen as their target. The screen's navigation item
    // holds the buttons, so a shared pointer in their actions would keep the screen alive through
    // a cycle.
    const auto owner = weak_from_this();
    auto clear = ui::BarButtonItem::withTitle_style_target_action(
        "清空", ui::BarButtonItem::Style::Plain, owner, [this](ui::BarButtonItem&) { clearAll(); });
    // The system's add button, which shows a plus.
    auto add = ui::BarButtonItem::withTitle_style_target_action(
        "+", ui::BarButtonItem::Style::Plain, owner, [this](ui::BarButtonItem&) { addCustomNotification(); });
    navigationItem()->setRightBarButtonItems({clear, add});
}

int KOVACustomSysNotificationViewController::tableView_numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(data_.size());
}

std::shared_ptr<ui::TableViewCell> KOVACustomSysNotificationViewController::tableView_cellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kNoticeReuseIdentifier);
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kNoticeReuseIdentifier);
    }
    const auto content = parseBoundedJson(data_.at(static_cast<std::size_t>(indexPath.row)).content);
    // Content that is not a JSON object, or nests too deep, leaves the title as it was.
    if (content.is_object()) {
        // An object without "content" gives an empty title, which also wipes the text a reused
        // cell still has from its former row.
        cell->textLabel()->setText(NSDictionaryKOVAJson::jsonString(content, "content").value_or(""));
    }
    return cell;
}

std::optional<double> KOVACustomSysNotificationViewController::tableView_heightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return kNoticeRowHeight;
}

void KOVACustomSysNotificationViewController::tableView_commitEditingStyle_forRowAtIndexPath(
    ui::TableView& tableView, ui::TableViewCellEditingStyle, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The record is copied before the erase because the store needs it afterwards to know what to
    // delete.
    const auto removed = data_.at(row);
    data_.erase(data_.begin() + static_cast<std::ptrdiff_t>(row));
    if (const auto store = KOVACustomNotificationDB::sharedInstance()) {
        store->deleteNotification(removed);
    }
    // data_ must already be shorter here, since the table checks its row count against the
    // animated deletion. Deleting row 3 of 10 leaves 9 entries, and the old row 4 is now row 3.
    tableView.deleteRowsAtIndexPaths_withRowAnimation({indexPath}, ui::TableViewRowAnimation::Fade);
}

void KOVACustomSysNotificationViewController::tableView_didSelectRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath_animated(indexPath, true);
}

void KOVACustomSysNotificationViewController::clearAll() {
    if (const auto store = KOVACustomNotificationDB::sharedInstance()) {
        store->deleteAllNotification();
    }
    // Memory is emptied before the reload, which asks for the row count again and gets 0.
    data_.clear();
    tableView_->reloadData();
}

void KOVACustomSysNotificationViewController::addCustomNotification() {
    auto sheet = ui::ActionSheet::create("选择操作", {}, "取消", std::nullopt, {"单聊", "群组"});
    UIActionSheetKOVABlock::showInView_completionHandler(
        sheet, view(), requests().callback([this](int index) {
            // The index follows the order of the titles above: 0 for "单聊", 1 for "群组". Any other
            // index, such as that of a cancel, starts nothing.
            if (index == kOneToOneButton) {
                pickTargets(std::make_shared<ChatKitFriendPickConfig>(), 0);
            } else if (index == kTeamButton) {
                pickTargets(std::make_shared<ChatKitTeamPickConfig>(), 1);
            }
        }));
}

// The two arguments must agree: a friend config goes with 0 and a team config with 1. The picker
// reports bare ids, which don't tell a friend from a team, so the kind is remembered in
// sendSessionType_ before the picker is shown.
void KOVACustomSysNotificationViewController::pickTargets(std::shared_ptr<ChatKitContactPickConfig> config,
                                                          int sessionType) {
    auto picker = ChatKitContactPicker::make(std::move(config));
    sendSessionType_ = sessionType;
    picker->setDelegate(std::dynamic_pointer_cast<ChatKitContactPickerDelegate>(shared_from_this()));
    picker->show();
}

void KOVACustomSysNotificationViewController::didFinishSelect(const std::vector<std::string>& ids) {
    // An empty selection, or an empty first id, ends the composing without an alert, as there is
    // no one to send to.
    if (ids.empty() || ids.front().empty()) {
        return;
    }
    auto alert = ui::AlertView::create("", "自定义发送内容", {}, "取消", {"确认"});
    alert->setAlertViewStyle(ui::AlertView::Style::PlainTextInput);
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(
        alert, requests().callback([this, alert, target = ids.front()](int index) {
            if (index == kConfirmSendButton) {
                const auto field = alert->textFieldAtIndex(0);
                // A missing text field counts as empty text.
                sendTypedText(field ? field->text() : std::string(), target);
            }
        }));
}

void KOVACustomSysNotificationViewController::sendTypedText(const std::string& typed,
                                                            const std::string& target) {
    // 1 makes a team session and any other value a one-to-one session, so the default of 0 means
    // one-to-one.
    const auto session =
        ImSession::make(target, sendSessionType_ == 1 ? ImSessionType::Team : ImSessionType::P2P);
    sender_->sendCustomContent_toSession(text::trimmed(typed), session);
}

}  // namespace parlivo
