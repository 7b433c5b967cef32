// The chat screen: loading, title and typing notices, bar buttons, the kit's input hooks and the
// history menu. The "more" panel's actions and the message taps are in
// KOVASessionViewControllerActions.cpp.
#include "messaging/session/KOVASessionViewController.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "messaging/chat/KOVACustomSysNotificationSender.h"
#include "messaging/chat/KOVASessionMsgConverter.h"
#include "messaging/chat/KOVASessionUtil.h"
#include "messaging/config/KOVABundleSetting.h"
#include "messaging/custom/KOVAChartletAttachment.h"
#include "messaging/routes/MessagingRoutes.h"
#include "messaging/session/KOVASessionCardViewController.h"
#include "messaging/util/NSDictionaryKOVAJson.h"
#include "messaging/viewers/KOVAFPSLabel.h"
#include "messaging/views/UIActionSheetKOVABlock.h"
#include "platform/core/Value.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImTeamService.h"
#include "platform/im/ImUserService.h"
#include "platform/media/AudioDuration.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BundleImageName.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace parlivo {

namespace {

constexpr const char* kSessionTyping = "正在输入...";
// The title holds the typing word this long after the peer's last notice.
constexpr double kSessionTypingHold = 5.0;
constexpr double kSessionNavButtonSide = 24;
// Value of the "id" field in a notice's JSON content that marks it as a typing notice.
constexpr int kSessionTypingNoticeId = 1;

// Wraps a fixed-size button in a bar item. The actions passed in capture a plain this, so the
// owner has to be a weak reference to the same screen, tying the target to that screen's lifetime.
std::shared_ptr<ui::BarButtonItem> sessionNavButton(const std::string& identifier, const std::string& image,
                                                    const std::string& highlightedImage,
                                                    std::function<void()> action,
                                                    std::weak_ptr<const void> owner) {
    auto button = ui::Button::create({0, 0, kSessionNavButtonSide, kSessionNavButtonSide});
    button->setImage_forState(ui::Image::imageNamed(image), ui::ControlStateNormal);
    button->setImage_forState(ui::Image::imageNamed(highlightedImage), ui::ControlStateHighlighted);
    button->setAccessibilityIdentifier(identifier);
    button->addTarget(std::move(owner), ui::TouchUpInside,
                      [action = std::move(action)](ui::Control&) { action(); });
    return ui::BarButtonItem::withCustomView(button);
}

}  // namespace

// The observer is removed through the plain this pointer, because shared_from_this can no longer
// be used once destruction has begun.
KOVASessionViewController::~KOVASessionViewController() {
    // Also when it never registered.
    client()->systemNotificationService()->removeObserver(this);
}

void KOVASessionViewController::viewDidLoad() {
    WithScreenRequests::viewDidLoad();
    spdlog::info("enter session, id = {}", session().sessionId);
    // onTextChanged relies on this sender, so it has to exist before the input reports a text
    // change.
    notificaionSender_ = std::make_shared<KOVACustomSysNotificationSender>();
    setUpNav();
    // The flag is read at this point, so changing it later neither starts nor stops the notices.
    if (!disableCommandTyping_) {
        setUpTypingNotices();
    }
    if (KOVABundleSetting::sharedConfig()->showFps()) {
        fpsLabel_ = ui::make<KOVAFPSLabel>(ui::Rect{});
        view()->addSubview(fpsLabel_);
    }
}

void KOVASessionViewController::viewDidLayoutSubviews() {
    WithScreenRequests::viewDidLayoutSubviews();
    if (fpsLabel_) {
        const auto size = fpsLabel_->frame().size;
        // The label sits at the right edge, level with the start of the table's content: a table
        // at y 0 with a top inset of 64 puts it at 64. It is placed again on each layout pass, as
        // both values can change.
        const double top = tableView()->frame().origin.y + tableView()->contentInset().top;
        fpsLabel_->setFrame({view()->bounds().size.width - size.width, top, size.width, size.height});
    }
}

void KOVASessionViewController::setUpTypingNotices() {
    // A black-listed peer's notices are never shown.
    if (session().sessionType == ImSessionType::P2P &&
        client()->userService()->isUserInBlackList(session().sessionId)) {
        return;
    }
    // The timer is created before the observer is registered, since a notice that arrives
    // afterwards starts it. A screen that returned early above has neither.
    titleTimer_ = std::make_shared<KOVATimerHolder>();
    client()->systemNotificationService()->addObserver(
        std::dynamic_pointer_cast<ImSystemNotificationObserver>(shared_from_this()));
}

// Chooses the bar buttons by conversation type: a team gets its card and the history, another user
// gets the info button and the history. A session of another type ends up with an empty list.
void KOVASessionViewController::setUpNav() {
    const auto self = weak_from_this();
    const auto history = sessionNavButton(
        "enterHistory", ui::bundleImageName("wq_zyn_ic_messge_history.png"),
        ui::bundleImageName("icon_history_normal"), [this] { enterHistory(); }, self);
    std::vector<std::shared_ptr<ui::BarButtonItem>> items;
    if (session().sessionType == ImSessionType::Team) {
        items = {sessionNavButton(
                     "enterTeamCard", ui::bundleImageName("wq_user_account_icon.png"),
                     ui::bundleImageName("wq_user_account_icon.png"), [this] { enterTeamCard(); }, self),
                 history};
    } else if (session().sessionType == ImSessionType::P2P) {
        // The chat with one's own account has no peer to show a card for, so just the history
        // button remains.
        if (session().sessionId == client()->loginService()->currentAccount()) {
            items = {history};
        } else {
            items = {
                sessionNavButton(
                    "onTouchUpInfoBtn", ui::bundleImageName("wq_user_account_icon.png"),
                    ui::bundleImageName("wq_user_account_icon.png"), [this] { onTouchUpInfoBtn(); }, self),
                history};
        }
    }
    navigationItem()->setRightBarButtonItems(items);
}

std::shared_ptr<ChatKitSessionConfig> KOVASessionViewController::sessionConfig() {
    // The config is built at the first request and kept, so later calls return the same object.
    if (!sessionConfig_) {
        sessionConfig_ = std::make_shared<KOVASessionConfig>(session());
    }
    return sessionConfig_;
}

std::string KOVASessionViewController::sessionTitle() {
    if (session().sessionId == client()->loginService()->currentAccount()) {
        return "我的电脑";
    }
    return ChatKitSessionView::sessionTitle();
}

bool KOVASessionViewController::onTapMediaItem(const ChatKitMediaItem& item) {
    const auto& actions = inputActions();
    const auto found = actions.find(item.tag);
    // A tag that is not in the table runs nothing and returns false; a known one is called on this
    // screen through its member pointer.
    if (found == actions.end()) {
        return false;
    }
    (this->*found->second)();
    return true;
}

void KOVASessionViewController::onTextChanged(const std::string&) {
    notificaionSender_->sendTypingState(session());
}

void KOVASessionViewController::onSelectChartlet_catalog(const std::string& chartletId,
                                                         const std::string& catalog) {
    auto attachment = std::make_shared<KOVAChartletAttachment>();
    attachment->chartletId = chartletId;
    attachment->chartletCatalog = catalog;
    sendMessage(KOVASessionMsgConverter::msgWithChartletAttachment(attachment));
}

void KOVASessionViewController::onRecordFailed(const ImError&) {
    toast("录音失败", 2.0);
}

bool KOVASessionViewController::recordFileCanBeSend(const std::string& filepath) {
    const auto seconds = audioFileDuration(filepath);
    // The limit itself is excluded: 1.0 second is refused, 1.2 passes. A file whose duration
    // cannot be read is refused as well.
    return seconds && *seconds > 1.0;
}

void KOVASessionViewController::showRecordFileNotSendReason() {
    toast("录音时间太短", 0.2);
}

bool KOVASessionViewController::onTapAvatar(const std::string& userId) {
    messagingRoutes().openPersonalCard(*this, userId);
    return true;
}

// Lets a notice through in three steps: it must be for online users only, carry the typing id, and
// come from the peer of this chat. Content {"id":1} from that peer changes the title, while
// {"id":2}, or content that does not parse, leaves it alone.
void KOVASessionViewController::onReceiveCustomSystemNotification(
    const ImCustomSystemNotification& notification) {
    if (!notification.sendToOnlineUsersOnly) {
        return;
    }
    const auto content = KOVASessionUtil::dictByJsonString(notification.content);
    if (!content || NSDictionaryKOVAJson::jsonInteger(*content, "id") != kSessionTypingNoticeId) {
        return;
    }
    // The observer is registered for team chats too and can hear other senders, so both the type
    // and the sender are checked here. For a one-to-one chat the session id is the peer's account.
    if (session().sessionType != ImSessionType::P2P || notification.sender != session().sessionId) {
        return;
    }
    setTitle(kSessionTyping);
    // The timer is started without repeating; when it fires, onKOVATimerFired puts the normal
    // title back.
    titleTimer_->startTimer_delegate_repeats(
        kSessionTypingHold, std::dynamic_pointer_cast<KOVATimerHolderDelegate>(shared_from_this()), false);
}

void KOVASessionViewController::onKOVATimerFired(KOVATimerHolder&) {
    // The title is asked for again instead of being saved before the typing word replaced it, so a
    // name that changed meanwhile shows up.
    setTitle(sessionTitle());
}

void KOVASessionViewController::onTouchUpInfoBtn() {
    pushAnimated(KOVASessionCardViewController::initWithSession(session()));
}

void KOVASessionViewController::enterTeamCard() {
    const auto teams = client()->teamService();
    const auto team = teams->teamById(session().sessionId);
    // Without a team record there is nothing to show, so the tap has no effect.
    if (!team) {
        return;
    }
    // Membership is checked for advanced teams; a team of another type opens its card without this
    // test.
    if (team->type == ImTeamTypeAdvanced && !teams->isMyTeam(team->teamId)) {
        toast("您已退出该群", 2.0);
        return;
    }
    messagingRoutes().openTeamCard(*this, *team);
}

void KOVASessionViewController::enterHistory() {
    // Editing ends first, so the keyboard is not left up beneath the sheet.
    view()->endEditing(true);
    const auto sheet = ui::ActionSheet::create("选择操作", {}, "取消", std::nullopt,
                                               {"云消息记录", "搜索本地消息记录", "清空本地聊天记录"});
    UIActionSheetKOVABlock::showInView_completionHandler(
        sheet, view(), weakCallback(weak_from_this(), [this](int index) {
            // The indexes follow the order of the titles above, starting at 0 because this sheet
            // has no destructive button. Any other index, such as that of cancelling, does
            // nothing.
            if (index == 0) {
                messagingRoutes().openHistory(*this, session(), HistoryKind::Cloud);
            } else if (index == 1) {
                messagingRoutes().openHistory(*this, session(), HistoryKind::Local);
            } else if (index == 2) {
                clearLocalHistory();
            }
        }));
}

void KOVASessionViewController::clearLocalHistory() {
    const auto sheet = ui::ActionSheet::create("确定清空聊天记录？", {}, "取消", "确定");
    UIActionSheetKOVABlock::showInView_completionHandler(
        sheet, view(), weakCallback(weak_from_this(), [this](int index) {
            // Here the confirming destructive button is the one with index 0, so every other
            // answer leaves the history untouched.
            if (index != 0) {
                return;
            }
            // The kit's screen hears the deletion through its conversation observer.
            const auto conversations = client()->conversationService();
            conversations->deleteAllMessagesInSession(session());
            // The messages are deleted in either case; the setting decides whether the
            // conversation also leaves the recent list.
            if (KOVABundleSetting::sharedConfig()->removeSessionWheDeleteMessages()) {
                conversations->deleteRecentSession(session());
            }
        }));
}

void KOVASessionViewController::pushAnimated(const std::shared_ptr<ui::ViewController>& screen) {
    // A screen that is not in a navigation stack ignores the push.
    if (const auto stack = navigationController()) {
        stack->pushViewController_animated(screen, true);
    }
}

void KOVASessionViewController::sendMessage_didCompleteWithError(const std::shared_ptr<ImMessage>& message,
                                                                 const std::optional<ImError>& error) {
    // The kit's own handling runs first and for every result, including the successes and other
    // conversations' messages that the check below drops.
    WithScreenRequests::sendMessage_didCompleteWithError(message, error);
    if (!error || message->session != session()) {
        return;
    }
    // The disk is named only when it refused the message; a damaged store fails without a
    // cause the user could act on.
    const bool diskFull = error->code == kImErrorDiskFull;
    // The exchange comes last in the condition, so the flag is set just when one of these two
    // errors occurs. A network error beforehand does not use up the toast, while a second
    // full-disk failure stays silent. The flag belongs to this screen object, so a newly opened
    // chat can tell the user again.
    if ((diskFull || error->code == kImErrorNotKept) && !std::exchange(toldNotKept_, true)) {
        toast(diskFull ? "存储空间不足，消息未能保存" : "消息未能保存", 2.0);
    }
}

void KOVASessionViewController::toast(const std::string& text, double seconds) {
    requests().toast(text, ToastPlace::Centre, seconds);
}

}  // namespace parlivo
