/*
 * Runs one whiteboard session with a peer from invitation to closing, on either the calling or the
 * answering side. A caller gets its session id from the request it sends while its view loads; a
 * callee is built with one. Service events then move the views from inviting to waiting to
 * connected, where touches go to the command stream and packets from the service are fed into the
 * same stream. Endings lead through dismissAfter to dismiss, which does its work once, while
 * termimateRTS separately ends the session at most once. The stream pointer is shared with the
 * receive thread, so it is read through cmdStream().
 */
#include "messaging/whiteboard/KOVAWhiteboardViewController.h"

#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>

#include "messaging/chat/KOVASessionMsgConverter.h"
#include "messaging/config/KOVABundleSetting.h"
#include "messaging/custom/KOVAWhiteboardAttachment.h"
#include "messaging/util/KOVADevice.h"
#include "messaging/views/UIActionSheetKOVABlock.h"
#include "messaging/whiteboard/KOVAWhiteboardCmdStream.h"
#include "messaging/whiteboard/KOVAWhiteboardCmds.h"
#include "messaging/whiteboard/KOVAWhiteboardDrawView.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImChatService.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImNetCallService.h"
#include "platform/im/ImSession.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace parlivo {

namespace {

// Counted from the moment the request is sent; when it runs out without an accepted response, the
// caller ends the session itself.
constexpr double kCallerWaitingSeconds = 40;
constexpr double kFailureCloseSeconds = 2;
constexpr double kDataLostCloseSeconds = 1;
// Longer than the 2-second failure close, so a message is still readable for about a second after
// the screen has gone.
constexpr double kToastSeconds = 3;
constexpr double kControlToastSeconds = 2;
constexpr double kHeaderHeight = 160;
constexpr double kFooterHeight = 50;
constexpr double kButtonHeight = 40;

std::shared_ptr<ImRtsService> rtsService() {
    return ImClient::instance()->rtsService();
}

// Takes channels from 0 to 255. Dividing by 255.0 keeps the fraction: 245 gives about 0.96, where
// integer division would give 0.
ui::Color rgb(int red, int green, int blue) {
    return ui::Color::colorWithRed_green_blue_alpha(red / 255.0, green / 255.0, blue / 255.0, 1);
}

const ui::Color kBorderGrey = rgb(159, 161, 165);
const ui::Color kRed = rgb(245, 74, 99);
const ui::Color kBlue = rgb(15, 145, 242);

// The flag tells the two ends of a session apart: 0 is sent to the peer once the request has
// succeeded, 1 is saved when the screen closes.
std::shared_ptr<ImMessage> whiteboardNotice(std::int64_t flag) {
    auto attachment = std::make_shared<KOVAWhiteboardAttachment>();
    attachment->flag = flag;
    return KOVASessionMsgConverter::msgWithWhiteboardAttachment(attachment);
}

ImRtsOption recordingOption() {
    ImRtsOption option;
    option.serverRecording = KOVABundleSetting::sharedConfig()->serverRecordAudio();
    return option;
}

}  // namespace

std::shared_ptr<KOVAWhiteboardViewController>
KOVAWhiteboardViewController::initWithSessionID_peerID_types_info(std::optional<std::string> sessionID,
                                                                  std::string peerID, int types,
                                                                  std::string info) {
    auto screen = std::make_shared<KOVAWhiteboardViewController>();
    // Must be read before the next line moves sessionID away.
    screen->isCaller_ = !sessionID;
    screen->sessionID_ = std::move(sessionID);
    screen->peerID_ = std::move(peerID);
    screen->types_ = types;
    screen->info_ = std::move(info);
    if (!screen->isCaller_) {
        // A callee already knows its session, so its stream exists before viewDidLoad registers
        // the observer and the first packet can arrive. A caller has to wait for requestRTS.
        screen->makeCmdStream();
    }
    return screen;
}

KOVAWhiteboardViewController::~KOVAWhiteboardViewController() {
    // Covers a screen released without passing through dismiss. After a normal close the terminate
    // below does nothing if the session was already ended, because needTerminateRTS_ is then
    // false.
    callerWaitingTimer_->stopTimer();
    rtsService()->removeObserver(this);
    termimateRTS();
}

// Hands out a counted reference taken under the lock. The caller then works on its own copy with
// the lock released, so replacing the member meanwhile cannot destroy the stream in use. Null
// until a session id is known.
std::shared_ptr<KOVAWhiteboardCmdStream> KOVAWhiteboardViewController::cmdStream() const {
    std::lock_guard lock(cmdStreamLock_);
    return cmdStream_;
}

// Needs sessionID_ to be set, since it is dereferenced without a check.
void KOVAWhiteboardViewController::makeCmdStream() {
    // The caller sends to every other member; the callee to the caller.
    const std::optional<std::string> toAccount = isCaller_ ? std::nullopt : std::optional(peerID_);
    auto stream = std::make_shared<KOVAWhiteboardCmdStream>(
        *sessionID_, [service = std::weak_ptr(rtsService()), sessionID = *sessionID_,
                      toAccount](const std::string& packet) {
            const auto rts = service.lock();
            return rts && rts->sendData(Data(packet.begin(), packet.end()), sessionID, toAccount,
                                        ImRtsServiceTypeData);
        });
    // Only the swap happens under the lock; the stream is fully built by then, so the receive
    // thread sees either no stream or a finished one.
    std::lock_guard lock(cmdStreamLock_);
    cmdStream_ = std::move(stream);
}

// False while no id is known, so a caller ignores session events until its request has returned
// one.
bool KOVAWhiteboardViewController::isOwnSession(const std::string& sessionId) const {
    return sessionID_ && *sessionID_ == sessionId;
}

void KOVAWhiteboardViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // shared_from_this needs the screen to be owned by a shared_ptr, as the factory makes it, and
    // is the reason this cannot be done in a constructor.
    rtsService()->addObserver(std::dynamic_pointer_cast<ImRtsObserver>(shared_from_this()));
    // Has to come before everything below: the name, avatar and hint views and the buttons are
    // created here, and the view switches silently skip missing ones.
    setUpInterface();
    updateButton();

    // With no provider or no known user, the name falls back to the raw peer id and the avatar to
    // an empty address without a placeholder.
    const auto info = ChatKit::shared().infoByUser(peerID_, std::nullopt);
    if (const auto avatar = avatarImageView_.lock()) {
        avatar->setAvatarUrl_placeholderImage(info ? info->avatarUrlString : "",
                                              info ? info->avatarImage : nullptr);
    }
    if (const auto name = nameTextLabel_.lock()) {
        name->setText(info ? info->showName : peerID_);
    }
    const auto hint = hintTextLabel_.lock();
    if (isCaller_) {
        switchToCallerView();
        requestRTS();
        hint->setText("正在邀请对方, 请稍后");
        // Fires once. If the request fails early, the 2-second close stops this timer long before
        // its 40 seconds are over.
        callerWaitingTimer_->startTimer_delegate_repeats(
            kCallerWaitingSeconds, std::dynamic_pointer_cast<KOVATimerHolderDelegate>(shared_from_this()),
            false);
    } else {
        hint->setText("对方发起白板演示");
        switchToCalleeView();
    }
    // Keeps the display awake while the whiteboard is open; dismiss turns the idle timer back on.
    ui::Application::sharedApplication().setIdleTimerDisabled(true);
}

void KOVAWhiteboardViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    ui::Application::sharedApplication().setStatusBarStyle(ui::Application::StatusBarStyle::Default);
}

void KOVAWhiteboardViewController::setUpInterface() {
    const auto root = view();
    const auto bounds = root->bounds();
    root->setBackgroundColor(rgb(233, 236, 240));

    const auto header = ui::View::create({0, 0, bounds.size.width, kHeaderHeight});
    header->setBackgroundColor(rgb(253, 253, 254));
    const auto footer =
        ui::View::create({0, bounds.size.height - kFooterHeight, bounds.size.width, kFooterHeight});
    for (const auto& bar : {header, footer}) {
        bar->layer().setBorderWidth(0.5);
        bar->layer().setBorderColor(kBorderGrey);
        root->addSubview(bar);
    }
    // The members are weak because the view tree owns these views; code that uses them later has
    // to lock and check.
    headerView_ = header;
    footerView_ = footer;

    const auto avatar = ui::make<ChatKitAvatarView>(ui::Rect{16, 30, 60, 60});
    header->addSubview(avatar);
    avatarImageView_ = avatar;
    const auto label = [&](ui::Rect frame) {
        const auto made = ui::Label::create(frame);
        made->setTextColor(rgb(134, 134, 134));
        header->addSubview(made);
        return made;
    };
    nameTextLabel_ = label({86, 36, bounds.size.width - 100, 20});
    hintTextLabel_ = label({86, 62, bounds.size.width - 100, 20});

    // A strong reference in a button's handler would form a cycle from screen to view to button
    // and back, so the screen is passed weakly as the target and the handler holds a plain this.
    const auto weakSelf = weak_from_this();
    const auto button = [&](const std::shared_ptr<ui::View>& parent, ui::Rect frame, const std::string& title,
                            void (KOVAWhiteboardViewController::*action)()) {
        const auto made = ui::Button::create(frame);
        made->setTitle_forState(title, ui::ControlStateNormal);
        made->addTarget(weakSelf, ui::TouchUpInside, [this, action](ui::Control&) { (this->*action)(); });
        parent->addSubview(made);
        return made;
    };
    const double half = bounds.size.width / 2;
    // Leaves a margin of 10 under the buttons: 160 - 40 - 10 = 110.
    const double buttonTop = kHeaderHeight - kButtonHeight - 10;
    // Reject and accept share one row. On a width of 390, half is 195, so reject spans 10 to 185
    // and accept 205 to 380.
    const auto reject = button(header, {10, buttonTop, half - 20, kButtonHeight}, "拒绝",
                               &KOVAWhiteboardViewController::onRejectButtonPressed);
    const auto accept = button(header, {half + 10, buttonTop, half - 20, kButtonHeight}, "接受",
                               &KOVAWhiteboardViewController::onAcceptButtonPressed);
    // Lies over the same row as reject and accept, so the state switches must never show it
    // together with them.
    const auto cancelRequest =
        button(header, {10, buttonTop, bounds.size.width - 20, kButtonHeight}, "取消请求",
               &KOVAWhiteboardViewController::onCancelRequestButtonPressed);
    reject->setBackgroundColor(kRed);
    cancelRequest->setBackgroundColor(kRed);
    accept->setBackgroundColor(kBlue);
    for (const auto& rounded : {reject, accept, cancelRequest}) {
        rounded->layer().setCornerRadius(8);
    }
    rejectButton_ = reject;
    acceptButton_ = accept;
    cancelRequestButton_ = cancelRequest;

    closeButton_ = button(header, {bounds.size.width - 60, 20, 44, 44}, "关闭",
                          &KOVAWhiteboardViewController::onCloseButtonPressed);
    const auto closeLabel = ui::Label::create({bounds.size.width - 60, 64, 44, 16});
    closeLabel->setText("结束演示");
    header->addSubview(closeLabel);
    closeLabel_ = closeLabel;

    const double quarter = bounds.size.width / 4;
    // Splits the footer into four equal slots with a gap of 5 on each side. On a width of 390 a
    // quarter is 97.5, so slot 2 starts at 200 and is 87.5 wide.
    const auto footerButton = [&](int slot, const std::string& title,
                                  void (KOVAWhiteboardViewController::*action)()) {
        return button(footer, {slot * quarter + 5, 5, quarter - 10, kButtonHeight}, title, action);
    };
    // Has no title because updateButton gives it an icon for the current mute state.
    muteButton_ = footerButton(0, "", &KOVAWhiteboardViewController::onMuteButtonPressed);
    speakerButton_ = footerButton(1, "扬声器", &KOVAWhiteboardViewController::onSpeakerButtonPressed);
    const auto undo = footerButton(2, "撤销", &KOVAWhiteboardViewController::onCancelButtonPressed);
    const auto clear = footerButton(3, "清除", &KOVAWhiteboardViewController::onClearLinesButtonPressed);
    undo->setBackgroundColor(kBlue);
    clear->setBackgroundColor(kRed);
    for (const auto& rounded : {undo, clear}) {
        rounded->layer().setCornerRadius(5);
    }
    cancelButton_ = undo;
    clearButton_ = clear;
}

// --- Session steps ---

void KOVAWhiteboardViewController::requestRTS() {
    ImRtsOption option = recordingOption();
    option.extendMessage = "白板请求扩展信息";
    option.apnsContent = "邀请你加入白板会话";
    option.apnsSound = "video_chat_tip_receiver.aac";
    const auto completion =
        requests().callback([this](const std::optional<ImError>& error, const std::string&) {
            if (error) {
                // The screen closes without an explicit terminate here; if an id was handed out,
                // the destructor still ends that session.
                spdlog::info("RTSDemo: send request failed {}!!!", error->code);
                makeToast(error->code == kImErrorPeerOffline ? "对方不在线"
                                                             : "发起失败:" + std::to_string(error->code));
                dismissAfter(kFailureCloseSeconds);
                return;
            }
            // Sent only after success, so a failed invitation leaves no opening notice in the
            // peer's chat.
            sendMessage(whiteboardNotice(0));
        });
    // The id comes back directly, while success or failure is reported through the completion. An
    // empty id leaves sessionID_ unset and no stream is made, which the button and touch handlers
    // allow for by checking cmdStream().
    const auto sessionId = rtsService()->request(peerID_, types_, option, completion);
    if (!sessionId.empty()) {
        // Must be stored before makeCmdStream, which dereferences it.
        sessionID_ = sessionId;
        makeCmdStream();
    }
}

void KOVAWhiteboardViewController::responseRTS(bool accept) {
    // Only for the callee, whose id is set from the start; the buttons leading here are shown in
    // the callee view alone.
    rtsService()->response(*sessionID_, accept,
                           requests().callback([this](const std::optional<ImError>& error) {
                               if (!error) {
                                   return;
                               }
                               makeToast("接听失败:" + std::to_string(error->code));
                               spdlog::info("RTSDemo: send response failed {}!!!", error->code);
                               dismissAfter(kFailureCloseSeconds);
                           }));
}

void KOVAWhiteboardViewController::termimateRTS() {
    // Without an id the flag stays set, so a later call can still end a session that gets its id
    // afterwards.
    if (!needTerminateRTS_ || !sessionID_) {
        return;
    }
    // Cleared before the call, which makes repeats harmless: ending by the close button and then
    // destroying the screen sends one terminate, not two.
    needTerminateRTS_ = false;
    rtsService()->terminate(*sessionID_);
}

// --- Buttons ---

void KOVAWhiteboardViewController::onAcceptButtonPressed() {
    const auto calls = ImClient::instance()->netCallService();
    // types_ is a bit set, so the audio bit is tested with a mask. A session with audio first
    // hangs up a running network call; a call id of 0 means there is none.
    if ((types_ & ImRtsServiceTypeAudio) && calls->currentCallId() != 0) {
        calls->hangup(calls->currentCallId());
    }
    responseRTS(true);
    switchToWaitingConnectView();
}

void KOVAWhiteboardViewController::onRejectButtonPressed() {
    responseRTS(false);
    dismissAfter(0);
}

void KOVAWhiteboardViewController::onCancelRequestButtonPressed() {
    // Goes first so that the peer's invitation ends at once rather than when the screen is finally
    // destroyed.
    termimateRTS();
    dismissAfter(0);
}

void KOVAWhiteboardViewController::onCloseButtonPressed() {
    const auto sheet = ui::ActionSheet::create("退出后, 你将不再接收白板演示的消息内容", {}, "取消", "退出");
    // Nothing ends until the user confirms. The cancel button follows the destructive one: if that
    // has index 0, cancel is 1 and only 1 returns early.
    UIActionSheetKOVABlock::showInView_completionHandler(
        sheet, view(),
        weakCallback(weak_from_this(),
                     [this, cancelIndex = sheet->destructiveButtonIndex() + 1](int buttonIndex) {
                         if (buttonIndex == cancelIndex) {
                             return;
                         }
                         termimateRTS();
                         dismissAfter(0);
                     }));
}

void KOVAWhiteboardViewController::onMuteButtonPressed() {
    // The new state is applied to the icon and the local audio first. The peer is told through a
    // control text, which its own onRtsControl shows as a toast, and only if there is a session to
    // send it on.
    isMute_ = !isMute_;
    updateButton();
    rtsService()->setMute(isMute_);
    if (sessionID_) {
        rtsService()->sendControl(isMute_ ? "关闭了声音" : "打开了声音", *sessionID_);
    }
}

void KOVAWhiteboardViewController::onSpeakerButtonPressed() {
    useSpeaker_ = !useSpeaker_;
    rtsService()->setSpeaker(useSpeaker_);
}

void KOVAWhiteboardViewController::onCancelButtonPressed() {
    // Undo acts on both sides: the own board drops its line here, and the command tells the peer
    // to do the same.
    if (myDrawView_) {
        myDrawView_->deleteLastLine();
    }
    if (const auto stream = cmdStream()) {
        stream->sendWhiteboardCmd(KOVAWhiteboardCmdTypeCancelLine);
    }
}

void KOVAWhiteboardViewController::onClearLinesButtonPressed() {
    // Unlike undo, this touches no board directly but leaves the clearing to the stream, so
    // without a stream nothing happens on either side.
    if (const auto stream = cmdStream()) {
        stream->clearWhiteboard();
        stream->sendWhiteboardCmd(KOVAWhiteboardCmdTypeClearLines);
    }
}

// --- Touches of the own board ---

void KOVAWhiteboardViewController::onPointCollected_type(ui::Point point, int type) {
    if (const auto stream = cmdStream()) {
        stream->onPointCollected_type(point, type);
    }
}

void KOVAWhiteboardViewController::collectTouch(const ui::Touch& touch, int type) {
    // There is no board before the data service connects, so earlier touches are dropped. The
    // point is taken relative to the own board because the stream works in board coordinates, not
    // screen ones.
    if (myDrawView_) {
        onPointCollected_type(touch.locationInView(myDrawView_.get()), type);
    }
}

void KOVAWhiteboardViewController::touchesBegan_withEvent(const ui::Touch& touch) {
    collectTouch(touch, KOVAWhiteboardCmdTypePointStart);
}

void KOVAWhiteboardViewController::touchesMoved_withEvent(const ui::Touch& touch) {
    collectTouch(touch, KOVAWhiteboardCmdTypePointMove);
}

void KOVAWhiteboardViewController::touchesEnded_withEvent(const ui::Touch& touch) {
    collectTouch(touch, KOVAWhiteboardCmdTypePointEnd);
}

// --- Session events: only those of this screen's session ---

void KOVAWhiteboardViewController::onRtsResponse(const std::string& sessionId, const std::string&,
                                                 bool accepted) {
    if (!isOwnSession(sessionId)) {
        return;
    }
    // Acceptance is not yet a connection: the screen waits for the data service to report in
    // onRtsServiceStatus. The timer has to stop here, or it would end the accepted session after
    // 40 seconds.
    if (accepted) {
        switchToWaitingConnectView();
        callerWaitingTimer_->stopTimer();
        return;
    }
    spdlog::info("RTSDemo: peer rejected");
    makeToast("对方拒绝了本次请求");
    dismissAfter(0);
}

void KOVAWhiteboardViewController::onRtsTerminate(const std::string& sessionId, const std::string&) {
    spdlog::info("RTSDemo: peer terminated, session id {}, current session id {}", sessionId,
                 sessionID_.value_or(""));
    if (!isOwnSession(sessionId)) {
        return;
    }
    makeToast("对方已离开");
    // Ends this side too and clears the flag, so the destructor sends nothing more.
    termimateRTS();
    // In the background nobody reads the toast, so the screen closes at once; otherwise it stays
    // for 2 seconds.
    dismissAfter(KOVADevice::currentDevice()->isInBackground() ? 0 : kFailureCloseSeconds);
}

void KOVAWhiteboardViewController::onRtsResponsedByOther(const std::string& sessionId, bool accepted) {
    if (!isOwnSession(sessionId)) {
        return;
    }
    spdlog::info("RTSDemo: responsed by other");
    makeToast(std::string("已在其他端") + (accepted ? "接受" : "拒绝"));
    // Without this the destructor would terminate the session that was just answered elsewhere.
    needTerminateRTS_ = false;  // the other device has the session now
    dismissAfter(kFailureCloseSeconds);
}

void KOVAWhiteboardViewController::onRtsServiceStatus(const std::string& sessionId, int service, int status,
                                                      const std::optional<ImError>& error) {
    if (!isOwnSession(sessionId)) {
        return;
    }
    spdlog::info("RTSDemo: service {} status {}", service, status);
    const int code = error ? error->code : 0;
    // Every other status counts as a lost connection.
    const bool connected = status == ImRtsServiceStatusConnected;
    if (service == ImRtsServiceTypeAudio) {
        audioConnected_ = connected;
        if (connected) {
            // The mute state is applied again on each connection. As isMute_ starts as true, audio
            // begins muted until the user presses the button.
            rtsService()->setMute(isMute_);
        } else {
            spdlog::info("已断开音频服务: {}", code);
        }
        const auto footer = footerView_.lock();
        const auto mute = muteButton_.lock();
        // While the footer is hidden nothing is changed; switchToConnectedView reads
        // audioConnected_ later, so audio may connect before or after data.
        if (footer && mute && !footer->isHidden()) {
            mute->setHidden(!audioConnected_);
        }
    } else if (service == ImRtsServiceTypeData) {
        if (connected) {
            // Creates the boards and hands them to the stream before its timer starts sending.
            switchToConnectedView();
            if (const auto stream = cmdStream()) {
                stream->startSendCmdsTimer();
            }
        } else {
            spdlog::info("已断开连接: {}", code);
            // The whiteboard cannot go on without its data service, whereas losing audio above
            // only hides the mute button.
            termimateRTS();
            dismissAfter(kDataLostCloseSeconds);
        }
    }
}

void KOVAWhiteboardViewController::onRtsReceive(const std::string& sessionId, const Data& data,
                                                const std::string& sender, int service) {
    // On the client's data thread: only the stream, which takes its own lock, is touched.
    if (const auto stream = cmdStream()) {
        // sessionID_ has no lock and must not be read on this thread, so the session id is passed
        // along instead of being compared here.
        stream->onRtsReceive(sessionId, data, sender, service);
    }
}

void KOVAWhiteboardViewController::onRtsControl(const std::string& control, const std::string& user,
                                                const std::string& sessionId) {
    if (isOwnSession(sessionId)) {
        requests().toast(user + ": " + control, ToastPlace::BottomOfKeyWindow, kControlToastSeconds);
    }
}

void KOVAWhiteboardViewController::onKOVATimerFired(KOVATimerHolder& holder) {
    // The holder is compared by address, so a different timer sharing this delegate could not end
    // the session.
    if (&holder != callerWaitingTimer_.get()) {
        return;
    }
    makeToast("对方未接受请求");
    termimateRTS();
    dismissAfter(kFailureCloseSeconds);
}

// --- Views by state ---

namespace {
// Templated because the members point to different view types. An expired or unset view is
// skipped.
template <class View>
void setShown(const std::weak_ptr<View>& view, bool shown) {
    if (const auto strong = view.lock()) {
        strong->setHidden(!shown);
    }
}
}  // namespace

void KOVAWhiteboardViewController::switchToCallerView() {
    // The caller can only cancel: closing becomes available once the peer has accepted.
    setShown(rejectButton_, false);
    setShown(acceptButton_, false);
    setShown(cancelRequestButton_, true);
    setShown(footerView_, false);
    setShown(closeButton_, false);
    setShown(closeLabel_, false);
}

void KOVAWhiteboardViewController::switchToCalleeView() {
    // The callee must choose between reject and accept, so the close button stays hidden until
    // then.
    setShown(rejectButton_, true);
    setShown(acceptButton_, true);
    setShown(cancelRequestButton_, false);
    setShown(footerView_, false);
    setShown(closeButton_, false);
    setShown(closeLabel_, false);
}

// Used by both sides, by the callee right after pressing accept and by the caller when the
// acceptance arrives.
void KOVAWhiteboardViewController::switchToWaitingConnectView() {
    setShown(rejectButton_, false);
    setShown(acceptButton_, false);
    setShown(cancelRequestButton_, false);
    setShown(footerView_, false);
    setShown(closeButton_, true);
    setShown(closeLabel_, true);
}

void KOVAWhiteboardViewController::switchToConnectedView() {
    // Starts from the waiting view to keep the close button and hide the invitation buttons, then
    // swaps the peer's details for the footer. Safe to repeat on a reconnect, as showDrawView
    // keeps existing boards.
    switchToWaitingConnectView();
    for (const auto& shownWhileInviting :
         {std::weak_ptr<ui::View>(avatarImageView_), std::weak_ptr<ui::View>(nameTextLabel_),
          std::weak_ptr<ui::View>(hintTextLabel_)}) {
        setShown(shownWhileInviting, false);
    }
    setShown(footerView_, true);
    setShown(muteButton_, audioConnected_);
    showDrawView();
}

void KOVAWhiteboardViewController::showDrawView() {
    if (myDrawView_) {
        return;  // the boards are made once
    }
    const auto bounds = view()->bounds();
    // The board is a near square centred vertically, and the stream gets its size as a whole
    // number. With bounds of 390.5 by 844, width is 390 and the board starts at y = 226.75, 390.5
    // wide and 390 high.
    const auto width = static_cast<unsigned>(std::floor(bounds.size.width));
    const ui::Rect frame{bounds.origin.x, (bounds.size.height - bounds.size.width) / 2, bounds.size.width,
                         static_cast<double>(width)};
    myDrawView_ = ui::make<KOVAWhiteboardDrawView>(frame);
    peerDrawView_ = ui::make<KOVAWhiteboardDrawView>(frame);
    myDrawView_->setBackgroundColor(ui::Color::whiteColor());
    myDrawView_->setLineColor(ui::Color::redColor());
    // Both boards share one frame and the peer's is added last, so it lies on top. Its clear
    // background lets the own red lines show through beneath the green ones.
    peerDrawView_->setBackgroundColor(ui::Color::clearColor());
    peerDrawView_->setLineColor(ui::Color::greenColor());
    for (const auto& board : {myDrawView_, peerDrawView_}) {
        board->layer().setBorderWidth(0.5);
        board->layer().setBorderColor(kBorderGrey);
        view()->addSubview(board);
    }
    if (const auto stream = cmdStream()) {
        stream->setDrawViews(myDrawView_, peerDrawView_, width);
    }
}

void KOVAWhiteboardViewController::updateButton() {
    const auto mute = muteButton_.lock();
    if (!mute) {
        return;
    }
    const auto image =
        ui::Image::imageNamed(isMute_ ? "btn_whiteboard_sound_close" : "btn_whiteboard_sound_open");
    // The same icon serves both states, so it does not change while the button is held down.
    mute->setImage_forState(image, ui::ControlStateNormal);
    mute->setImage_forState(image, ui::ControlStateHighlighted);
}

// --- Closing ---

void KOVAWhiteboardViewController::dismissAfter(double seconds) {
    // Blocks further presses during the delay, so a closing screen cannot start another action.
    view()->setUserInteractionEnabled(false);
    if (seconds <= 0) {
        dismiss();
        return;
    }
    // Several delayed closes may be pending together, for example after a failure followed by a
    // terminate event; the first to run wins and dismissed_ turns the others into no-ops.
    requests().after(seconds, [this] { dismiss(); });
}

void KOVAWhiteboardViewController::dismiss() {
    if (dismissed_) {
        return;
    }
    dismissed_ = true;
    // Timers and events are cut off before the screen goes, so nothing reports to it while it
    // closes. The session itself is not ended here: that is left to the caller or the destructor.
    callerWaitingTimer_->stopTimer();
    if (const auto stream = cmdStream()) {
        stream->stopSendCmdsTimer();
    }
    rtsService()->removeObserver(this);
    // Saved to the conversation rather than sent, so closing adds this notice without messaging
    // the peer.
    ImClient::instance()->conversationService()->saveMessage(whiteboardNotice(1),
                                                             ImSession::make(peerID_, ImSessionType::P2P));
    ui::Application::sharedApplication().setIdleTimerDisabled(false);
    dismissViewControllerAnimated_completion(false);
    ui::Application::sharedApplication().setStatusBarStyle(ui::Application::StatusBarStyle::Default);
}

void KOVAWhiteboardViewController::makeToast(const std::string& text) {
    // On the key window: it stays while the board closes.
    requests().toast(text, ToastPlace::CentreOfKeyWindow, kToastSeconds);
}

void KOVAWhiteboardViewController::sendMessage(const std::shared_ptr<ImMessage>& message) {
    ImClient::instance()->chatService()->sendMessage(message, ImSession::make(peerID_, ImSessionType::P2P));
}

}  // namespace parlivo
