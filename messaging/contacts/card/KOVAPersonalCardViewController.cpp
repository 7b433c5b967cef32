/*
 * Builds one user's card from the IM client's state and carries out the changes made on it.
 * refresh() is the hub: it rereads the user, turns the state into sections in buildData() and
 * reloads the table. Loading the view, reported changes to this user, successful friend calls and
 * failed switch changes all lead there. The table hands presses back as action names, which
 * onAction() maps to methods that call the user service or open another screen. The table asks for
 * data_ through a callback, so a rebuild shows only after a reload.
 */
#include "messaging/contacts/card/KOVAPersonalCardViewController.h"

#include <algorithm>
#include <utility>

#include "messaging/config/KOVABundleSetting.h"
#include "messaging/contacts/card/CardCellClasses.h"
#include "messaging/contacts/card/KOVAAliasSettingViewController.h"
#include "messaging/contacts/card/KOVAColorButton.h"
#include "messaging/routes/MessagingRoutes.h"
#include "messaging/util/KOVAUserUtil.h"
#include "messaging/views/UIAlertViewKOVABlock.h"
#include "messaging/views/settingcells/EditorTable.h"
#include "messaging/views/settingcells/KOVASettingSwitcherCell.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLoginService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"

namespace parlivo {

namespace {

// Action names are plain strings that buildData() puts into the rows and onAction() compares by
// content. The colons are part of the names; using the same constant on both sides keeps them
// matching.
constexpr const char* kCardEditAlias = "onActionEditAlias:";
constexpr const char* kCardNotify = "onActionNeedNotifyValueChange:";
constexpr const char* kCardBlackList = "onActionBlackListValueChange:";
constexpr const char* kCardChat = "chat";
constexpr const char* kCardDeleteFriend = "deleteFriend";
constexpr const char* kCardAddFriend = "addFriend";
constexpr double kCardPortraitHeight = 100;
constexpr double kCardButtonHeight = 60;

std::shared_ptr<ImUserService> cardUserService() {
    return ImClient::instance()->userService();
}

// A profile row, left out when the profile has no value for it.
Value cardProfileRow(const char* title, const std::string& value) {
    // "disable" is what leaves a row out: an empty birthday gives true and the row is dropped, any
    // text gives false and it shows.
    return {{"title", localizedString(title)}, {"detailTitle", value}, {"disable", value.empty()}};
}

// The switch's starting position travels in "extraInfo". The position after a tap isn't written
// back to the row; onAction() reads it from the cell.
Value cardSwitchRow(const char* title, bool on, const char* action, bool hidden) {
    return {{"title", localizedString(title)},
            {"cellClass", "KOVASettingSwitcherCell"},
            {"extraInfo", on},
            {"action", action},
            {"forbidSelect", true},
            {"disable", hidden}};
}

// The style is sent as a number because KOVAColorButtonCell reads "extraInfo" as one: Blue arrives
// as 1, Red as 0.
Value cardButtonRow(const char* title, KOVAColorButton::Style style, const char* action, bool hidden,
                    double width) {
    return {{"title", localizedString(title)},
            {"cellClass", "KOVAColorButtonCell"},
            {"extraInfo", static_cast<std::int64_t>(style)},
            {"action", action},
            {"rowHeight", kCardButtonHeight},
            {"forbidSelect", true},
            {"leftEdge", width},
            {"disable", hidden}};
}

Value cardSection(Value rows) {
    return {{"headerTitle", ""}, {"footerTitle", ""}, {"row", std::move(rows)}};
}

}  // namespace

// Both registrations are removed whichever one viewDidLoad() made. The client is checked first, as
// the card may be destroyed when there is no instance left.
KOVAPersonalCardViewController::~KOVAPersonalCardViewController() {
    if (const auto client = ImClient::instance()) {
        client->userService()->removeObserver(this);
    }
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KOVAPersonalCardViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(localizedString("个人名片"));
    // The rows name their cells by string, so the classes must be registered before the table
    // first loads data.
    registerCardCellClasses();
    // User changes arrive by one of two routes. When ChatKit hosts the user infos, the client's
    // observer calls come in; otherwise ChatKit's notice carries the changed ids. Both need the
    // card to be owned by a shared_ptr already, which is why this can't move to the constructor.
    if (ChatKit::shared().hostUserInfos()) {
        cardUserService()->addObserver(sharedAs<KOVAPersonalCardViewController>());
    } else {
        NotificationCenter::defaultCenter().addObserver(
            weak_from_this(), kChatKitUserInfoUpdatedNotice, nullptr, [this](const Notification& notice) {
                std::vector<std::string> userIds;
                // The notice's payload is loosely typed, so its shape is checked first and entries
                // that aren't strings are skipped. A payload without a usable list gives an empty
                // vector, and then nothing is refreshed.
                if (notice.userInfo.is_object() && notice.userInfo.contains("userIds") &&
                    notice.userInfo["userIds"].is_array()) {
                    for (const auto& id : notice.userInfo["userIds"]) {
                        if (id.is_string()) {
                            userIds.push_back(id.get<std::string>());
                        }
                    }
                }
                onUserInfoHasUpdatedNotification(userIds);
            });
    }
    // Both callbacks hold the card weakly, so the table parts don't keep their own screen alive.
    auto table = EditorTable::make(
        *this, weakCallback(weak_from_this(), [this] { return data_; }),
        weakCallback(weak_from_this(),
                     [this](const std::string& action, ui::TableViewCell& cell) { onAction(action, cell); }));
    delegator_ = std::move(table.delegator);
    tableView_ = std::move(table.tableView);
    // Comes last: it fills data_ and reloads the table just made.
    refresh();
}

// The long press on the bar is kept only while the card shows; it does nothing.
void KOVAPersonalCardViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (const auto navigation = navigationController()) {
        // Each appearance makes a new recognizer. The card keeps it so that viewWillDisappear()
        // can take the same one off a bar shared with the other screens of the stack.
        longPressGesture_ = std::make_shared<ui::LongPressGestureRecognizer>();
        navigation->navigationBar()->addGestureRecognizer(longPressGesture_);
    }
}

void KOVAPersonalCardViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (const auto navigation = navigationController(); navigation && longPressGesture_) {
        navigation->navigationBar()->removeGestureRecognizer(longPressGesture_.get());
    }
    // Dropped even without a navigation controller, so no recognizer is carried over to the next
    // appearance.
    longPressGesture_.reset();
}

void KOVAPersonalCardViewController::refresh() {
    // The user is read before buildData(), which takes the alias and the profile from user_. The
    // other states are asked from the client there.
    user_ = cardUserService()->userInfo(userId_);
    buildData();
    // The observers are registered before the table is made, so a change may be reported while
    // there is none yet.
    if (tableView_) {
        tableView_->reloadData();
    }
}

void KOVAPersonalCardViewController::didRotateFromInterfaceOrientation(int) {
    tableView_->reloadData();
}

// Writes all rows each time and lets "disable" decide which ones show. For a friend the alias,
// chat and delete rows appear; for a stranger chat and add; on one's own card the switches and all
// three buttons are left out. A new row needs its own condition here.
void KOVAPersonalCardViewController::buildData() {
    const auto service = cardUserService();
    const bool isMe = userId_ == ImClient::instance()->loginService()->currentAccount();
    const bool isFriend = KOVAUserUtil::isMyFriend(userId_);
    const bool isBlocked = service->isUserInBlackList(userId_);
    const bool notify = service->notifyForNewMsg(userId_);
    // Either the user or the profile inside it may be missing. A default profile then stands in,
    // its values are empty and the profile rows drop out.
    const ImUserInfo profile = user_ && user_->userInfo ? *user_->userInfo : ImUserInfo{};
    const double width = view()->bounds().width();

    // An empty user id is passed as a null value, not as an empty string.
    const Value portrait{{"cellClass", "KOVACardPortraitCell"},
                         {"rowHeight", kCardPortraitHeight},
                         {"extraInfo", userId_.empty() ? Value() : Value(userId_)}};
    // Shown for friends only. The detail text falls back to an empty string when the client has no
    // record of the user.
    const Value alias{{"title", localizedString("备注名")},
                      {"detailTitle", user_ ? user_->alias : std::string()},
                      {"action", kCardEditAlias},
                      {"accessory", true},
                      {"disable", !isFriend}};
    const Value sections = Value::array({
        cardSection(Value::array({portrait})),
        cardSection(Value::array(
            {alias, cardProfileRow("生日", profile.birth), cardProfileRow("手机", profile.mobile),
             cardProfileRow("邮箱", profile.email), cardProfileRow("签名", profile.sign)})),
        cardSection(Value::array({cardSwitchRow("消息提醒", notify, kCardNotify, isMe)})),
        cardSection(Value::array({cardSwitchRow("黑名单", isBlocked, kCardBlackList, isMe)})),
        cardSection(Value::array({
            cardButtonRow("聊天", KOVAColorButton::Blue, kCardChat, isMe, width),
            cardButtonRow("删除好友", KOVAColorButton::Red, kCardDeleteFriend, !isFriend || isMe, width),
            cardButtonRow("添加好友", KOVAColorButton::Blue, kCardAddFriend, isFriend || isMe, width),
        })),
    });
    data_ = ChatKitTableSection::sectionsWithData(sections);
}

void KOVAPersonalCardViewController::onAction(const std::string& action, ui::TableViewCell& cell) {
    // Null for any cell that isn't a switch row. The two switch actions need it to read the
    // position, so from another kind of cell they do nothing. An unknown action name is ignored
    // too.
    const auto* switcher = dynamic_cast<KOVASettingSwitcherCell*>(&cell);
    if (action == kCardEditAlias) {
        onActionEditAlias();
    } else if (action == kCardNotify && switcher) {
        onActionNeedNotifyValueChange(switcher->switcher()->isOn());
    } else if (action == kCardBlackList && switcher) {
        onActionBlackListValueChange(switcher->switcher()->isOn());
    } else if (action == kCardChat) {
        chat();
    } else if (action == kCardDeleteFriend) {
        deleteFriend();
    } else if (action == kCardAddFriend) {
        addFriend();
    }
}

void KOVAPersonalCardViewController::onActionEditMyInfo() {
    messagingRoutes().openOwnProfile(*this);
}

void KOVAPersonalCardViewController::onActionEditAlias() {
    if (const auto navigation = navigationController()) {
        // The alias screen looks the user up by itself; only the id is handed over. Without a
        // navigation controller nothing opens.
        navigation->pushViewController_animated(KOVAAliasSettingViewController::initWithUserId(userId_),
                                                true);
    }
}

// A failed change rebuilds the table from the client, which turns the switch back.
void KOVAPersonalCardViewController::onActionNeedNotifyValueChange(bool notify) {
    // On success nothing is rebuilt, because the switch already stands where the user put it. On
    // failure a toast appears as well.
    requests().call(
        &ImUserService::updateNotifyStateForUser, cardUserService(), notify, userId_,
        whenDone().withHud().toastOnError(localizedString("操作失败")).onError([this](const ImError&) {
            refresh();
        }));
}

void KOVAPersonalCardViewController::onActionBlackListValueChange(bool blocked) {
    // Shared by both directions: the switch has already moved when the call starts, so a failure
    // has to reread the client's black list state to put it back. Success leaves the switch as it
    // is.
    const auto springBack = [this](const ImError&) { refresh(); };
    if (blocked) {
        requests().call(&ImUserService::addToBlackList, cardUserService(), userId_,
                        whenDone()
                            .withHud()
                            .toastOnSuccess(localizedString("拉黑成功"))
                            .toastOnError(localizedString("拉黑失败"))
                            .onError(springBack));
    } else {
        requests().call(&ImUserService::removeFromBlackList, cardUserService(), userId_,
                        whenDone()
                            .withHud()
                            .toastOnSuccess(localizedString("移除黑名单成功"))
                            .toastOnError(localizedString("移除黑名单失败"))
                            .onError(springBack));
    }
}

// The card leaves the stack, so that going back from the chat leads to the card's opener.
void KOVAPersonalCardViewController::chat() {
    // A one-to-one session is identified by the other person's user id, so the card's id serves as
    // the session id.
    messagingRoutes().openChat(*this, ImSession::make(userId_, ImSessionType::P2P), ChatPlacement::InPlace);
}

void KOVAPersonalCardViewController::deleteFriend() {
    const auto alert = ui::AlertView::create(localizedString("删除好友"),
                                             localizedString("删除好友后，将同时解除双方的好友关系"), {},
                                             localizedString("取消"), {localizedString("确定")});
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(
        alert, weakCallback(weak_from_this(), [this](int index) {
            // Index 1 is the confirm button, the one after cancel. Any other index ends here
            // without a call.
            if (index != 1) {
                return;
            }
            // Once the friend is deleted, the rebuild swaps the delete button for the add button
            // and hides the alias row. A failure only shows a toast and leaves the card as it was.
            requests().call(&ImUserService::deleteFriend, cardUserService(), userId_,
                            whenDone([this] { refresh(); })
                                .withHud()
                                .toastOnSuccess(localizedString("删除成功"))
                                .toastOnError(localizedString("删除失败")));
        }));
}

void KOVAPersonalCardViewController::addFriend() {
    ImUserRequest request;
    request.userId = userId_;
    // The app's setting decides the path. Without verification the friend is added at once and no
    // alert is shown; with it, a message is asked for first and the operation is a request.
    if (!KOVABundleSetting::sharedConfig()->needVerifyForFriend()) {
        request.operation = ImUserOperationAdd;
        sendFriendRequest(request);
        return;
    }
    request.operation = ImUserOperationRequest;
    const auto alert =
        ui::AlertView::create("", localizedString("输入验证信息"), {}, localizedString("确定"));
    alert->setAlertViewStyle(ui::AlertView::Style::PlainTextInput);
    // The handler keeps only a weak reference to the alert, since a strong one would hold the
    // alert for as long as the handler exists.
    std::weak_ptr<ui::AlertView> weakAlert = alert;
    // The request is copied into the handler, which fills in the message later; that is why the
    // lambda is mutable. The alert has a single button, so the index isn't looked at.
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(
        alert, weakCallback(weak_from_this(), [this, weakAlert, request](int) mutable {
            const auto shown = weakAlert.lock();
            const auto field = shown ? shown->textFieldAtIndex(0) : nullptr;
            // If the alert or its field is gone, the request goes out with an empty message.
            request.message = field ? field->text() : std::string();
            sendFriendRequest(request);
        }));
}

void KOVAPersonalCardViewController::sendFriendRequest(const ImUserRequest& request) {
    // One method sends both kinds and only the toast texts differ: "添加成功" for a direct add, "请求成功"
    // for a request that still awaits an answer. In both cases success refreshes the card, and the
    // client's friend state decides which button shows.
    const bool direct = request.operation == ImUserOperationAdd;
    requests().call(&ImUserService::requestFriend, cardUserService(), request,
                    whenDone([this] { refresh(); })
                        .withHud()
                        .toastOnSuccess(localizedString(direct ? "添加成功" : "请求成功"))
                        .toastOnError(localizedString(direct ? "添加失败" : "请求失败")));
}

void KOVAPersonalCardViewController::onUserInfoChanged(const ImUser& user) {
    // Changes are reported for any user, so the id is compared first to avoid rebuilding the card
    // for someone else.
    if (user.userId == userId_) {
        refresh();
    }
}

void KOVAPersonalCardViewController::onFriendChanged(const ImUser& user) {
    // A friendship change can alter the alias row and the add and delete buttons, so the whole
    // card is rebuilt.
    if (user.userId == userId_) {
        refresh();
    }
}

void KOVAPersonalCardViewController::onUserInfoHasUpdatedNotification(
    const std::vector<std::string>& userIds) {
    // One notice can list several users; the card refreshes once if its own id is among them, even
    // if it appears twice.
    if (std::find(userIds.begin(), userIds.end(), userId_) != userIds.end()) {
        refresh();
    }
}

}  // namespace parlivo
