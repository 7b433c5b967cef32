/*
 * Runs a call screen from the permission check to its closing. setUpCall must come before the view
 * loads, because loading already uses callInfo_ and the timers. After the check the call continues
 * as running, incoming or outgoing, and the service's observer calls move it on; those that act on
 * the call's state first compare the call id. chatRoom_ gathers the accounts that have joined, and
 * the no-answer check reads its size. The endings of a call meet in dismiss, which takes effect
 * once.
 */
#include "messaging/calls/KOVANetChatViewController.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "messaging/config/KOVABundleSetting.h"
#include "messaging/views/UIAlertViewKOVABlock.h"
#include "platform/core/Clock.h"
#include "platform/core/Sandbox.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/CameraPermission.h"
#include "platform/media/RecordPermission.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerTransition.h"
#include "platform/ui/NavigationController.h"

namespace parlivo {

namespace {

constexpr int kRinging = 12;
// Two ticks per second keep the displayed seconds at most about half a second behind.
constexpr double kTickSeconds = 0.5;
// Used on both sides: the callee's time to answer, and the caller's wait after ringing has begun.
constexpr double kAnswerSeconds = 40;
constexpr double kRingingFallbackSeconds = 10;
constexpr double kCloseTransitionSeconds = 0.25;
constexpr double kSwitchTransitionSeconds = 0.75;
// Counts the first play too, while the player takes the number of repeats, hence the 20
// (kRingPlays - 1) passed to playTone.
constexpr int kRingPlays = 21;
constexpr double kDiskCheckSeconds = 10;

}  // namespace

// Must run once before viewDidLoad. The observer is added last, when callInfo_ and the timers
// exist, so a notice that comes in at once finds them set.
void KOVANetChatViewController::setUpCall(const std::shared_ptr<KOVANetChatViewController>& self,
                                          std::shared_ptr<NetCallChatInfo> info) {
    const auto client = ImClient::instance();
    client->mediaService()->switchAudioOutputDevice(ImAudioOutputDeviceSpeaker);
    self_ = self;
    callInfo_ = std::move(info);
    timer_ = std::make_shared<KOVATimerHolder>();
    calleeResponseTimer_ = std::make_shared<KOVATimerHolder>();
    diskCheckTimer_ = std::make_shared<KOVATimerHolder>();
    callService_ = client->netCallService();
    client->netCallService()->addObserver(std::static_pointer_cast<ImNetCallObserver>(self));
}

KOVANetChatViewController::~KOVANetChatViewController() {
    // The service is reached through the stored weak pointer, not through ImClient::instance(), so
    // a service that is already gone is simply skipped.
    if (const auto service = callService_.lock()) {
        service->removeObserver(this);
    }
}

std::string KOVANetChatViewController::currentAccount() const {
    return ImClient::instance()->loginService()->currentAccount();
}

std::shared_ptr<ImNetCallService> KOVANetChatViewController::callService() const {
    return ImClient::instance()->netCallService();
}

// The controls are made before the check, because its result leads to show(), which uses them all.
void KOVANetChatViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    loadCallControls();
    loadLocalRecordViews();
    loadOwnControls();
    checkServiceEnable([this](bool enabled) {
        if (enabled) {
            afterCheckService();
            return;
        }
        // A non-zero id here means an incoming call: it is refused so that the caller does not
        // keep waiting. An outgoing call has not been placed yet, so there is nobody to tell.
        if (callInfo_->callID != 0) {
            callService()->response(callInfo_->callID, false, {}, nullptr);
        }
        dismiss();
    });
}

// The call screens are dark: the status bar is light over them, and the default again once
// the call has closed.
void KOVANetChatViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    ui::Application::sharedApplication().setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
}

void KOVANetChatViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    ui::Application::sharedApplication().setIdleTimerDisabled(true);
}

// Undoes viewDidAppear's hold on the idle timer and silences any tone. A tone that should be heard
// to its end therefore needs the screen to stay, as the delay after the busy tone provides.
void KOVANetChatViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    stopTone();
    ui::Application::sharedApplication().setIdleTimerDisabled(false);
}

// Answers true at once when all is granted, but false only after the user has closed the alert.
// The microphone comes first; the camera status is not read without it.
void KOVANetChatViewController::checkServiceEnable(std::function<void(bool)> completion) {
    RecordPermission::shared().requestRecordPermission(
        requests().callback([completion = std::move(completion)](bool granted) {
            auto refuse = [completion](const std::string& message) {
                auto alert = ui::AlertView::create("", message, {}, "确定");
                UIAlertViewKOVABlock::showAlertWithCompletionHandler(
                    alert, [completion](int) { completion(false); });
            };
            if (!granted) {
                refuse("麦克风权限受限,无法聊天");
                return;
            }
            const auto camera = CameraPermission::shared().authorizationStatus();
            // Only an explicit refusal blocks the call; a status such as not yet asked passes.
            if (camera == CameraPermission::Status::Restricted ||
                camera == CameraPermission::Status::Denied) {
                refuse("相机权限受限,无法视频聊天");
                return;
            }
            completion(true);
        }));
}

// isStart is tested first because it stays true once a call has begun: a screen that takes over a
// running call also has a non-zero callID and would otherwise ring again as an incoming one.
void KOVANetChatViewController::afterCheckService() {
    if (callInfo_->isStart) {
        // The connect notice, which normally starts this timer, may have come before this screen
        // existed.
        timer_->startTimer_delegate_repeats(kTickSeconds, self_, true);
        onCalling();
    } else if (callInfo_->callID != 0) {
        startByCallee();
    } else {
        startByCaller();
    }
    checkFreeDiskSpace();
    diskCheckTimer_->startTimer_delegate_repeats(kDiskCheckSeconds, self_, true);
}

void KOVANetChatViewController::startByCaller() {
    playTone("video_connect_chat_tip_sender", 0);
    // For these three seconds no call exists at the service. hangup() sets userHangup_, which is
    // what keeps the call from being placed afterwards.
    requests().after(3, [this] {
        if (userHangup_) {
            spdlog::error("Netcall request was cancelled before, ignore it.");
            return;
        }
        placeCall();
    });
    show(Interface::Start);
}

void KOVANetChatViewController::placeCall() {
    callInfo_->isStart = true;
    ImNetCallOption option = answerOption();
    option.extendMessage = "音视频请求扩展信息";
    option.apnsContent =
        std::string(callInfo_->callType == ImNetCallTypeAudio ? "网络通话" : "视频聊天") + "请求";
    option.apnsSound = "video_chat_tip_receiver.aac";
    // Read in the completion's own turn rather than through the request sender, before the
    // callee's first signal; a call placed after the screen has gone must still be hung up: the
    // screen's part answers whether it ran.
    auto onScreen = weakCallback(self_, [this](const std::optional<ImError>& error, std::uint64_t callId) {
        if (error) {
            toast("连接失败");
            dismiss();
            // True means that the screen was there to handle the result, not that the call
            // succeeded.
            return true;
        }
        // Until the id is set, the id tests in the observer methods drop this call's notices.
        callInfo_->callID = callId;
        // Empty, as opposed to no value, marks the call as placed but not yet ringing;
        // onRingingSignal acts only in that state.
        chatRoom_ = std::vector<std::string>{};
        // Stands in for a ringing signal that never came. If the real one arrived in time,
        // chatRoom_ is no longer empty and onRingingSignal ignores this one.
        requests().after(kRingingFallbackSeconds,
                         [this, callId] { onControl(callId, callInfo_->callee, kRinging); });
        return true;
    });
    const auto service = callService();
    service->start({callInfo_->callee}, callInfo_->callType, option,
                   [onScreen = std::move(onScreen), service](const std::optional<ImError>& error,
                                                             std::uint64_t callId) mutable {
                       if (!onScreen(error, callId) && !error) {
                           service->hangup(callId);
                       }
                   });
}

// The caller counts as present from the start, so chatRoom_ is not empty and a ringing signal has
// no effect on this side. The control sent here is what starts the caller's ringing tone and its
// wait for an answer.
void KOVANetChatViewController::startByCallee() {
    callInfo_->isStart = true;
    chatRoom_ = std::vector<std::string>{callInfo_->caller};
    callService()->control(callInfo_->callID, kRinging);
    playTone("video_chat_tip_receiver", kRingPlays - 1);
    calleeResponseTimer_->startTimer_delegate_repeats(kAnswerSeconds, self_, false);
    show(Interface::Incoming);
}

// Read from the settings each time, so a call uses the values in force when it is placed or
// answered.
ImNetCallOption KOVANetChatViewController::answerOption() const {
    const auto settings = KOVABundleSetting::sharedConfig();
    ImNetCallOption option;
    option.preferredVideoQuality = settings->preferredVideoQuality();
    option.serverRecordAudio = settings->serverRecordAudio();
    option.serverRecordVideo = settings->serverRecordVideo();
    return option;
}

// Shared by both buttons and the answer timeout. An accepted call shows the connecting text until
// the service confirms; a refusal closes the screen without waiting for the result.
void KOVANetChatViewController::response(bool accept) {
    // Set before anything else, since the answer timer is not stopped: when it fires later, this
    // flag keeps it from refusing a call already answered.
    calleeResponsed_ = true;
    callService()->response(callInfo_->callID, accept, answerOption(),
                            requests().callback([this](const std::optional<ImError>& error) {
                                if (error) {
                                    chatRoom_.reset();
                                    toast("连接失败");
                                    dismiss();
                                    return;
                                }
                                onCalling();
                                stopTone();
                                if (chatRoom_) {
                                    chatRoom_->push_back(callInfo_->callee);
                                }
                                requests().after(kRingingFallbackSeconds, [this] {
                                    if (chatRoom_ && chatRoom_->size() == 1) {
                                        toast("通话失败");
                                        hangup();
                                    }
                                });
                            }));
    if (accept) {
        waitForConnectiong();
    } else {
        dismiss();
    }
}

// The service is told at once, but the screen may stay two seconds longer for a running recording.
// The disconnect or the peer's hang-up can close it in that time, and the later dismiss then does
// nothing.
void KOVANetChatViewController::hangup() {
    userHangup_ = true;
    callService()->hangup(callInfo_->callID);
    closeAfterLocalRecording([this] {
        chatRoom_.reset();
        dismiss();
    });
}

void KOVANetChatViewController::onControl(std::uint64_t callId, const std::string& user, int control) {
    (void)user;
    // A late signal of an earlier call, or one of another call, must not act on this one.
    if (callId != callInfo_->callID) {
        return;
    }
    if (control == ImNetCallControlTypeBusyLine) {
        playTone("video_chat_tip_OnCall", 0);
        // The delay lets the busy tone be heard, as leaving the screen stops it.
        requests().after(3.5, [this] { dismiss(); });
    } else if (control == kRinging) {
        onRingingSignal(callId);
    } else {
        onPeerRecordingSignal(control);
    }
    // Runs for every control that passes the id test, also for those already handled above.
    onControlOfThisCall(control);
}

void KOVANetChatViewController::onRingingSignal(std::uint64_t callId) {
    // No value means that no call is being set up or that it has ended; a non-empty list means
    // that ringing was already handled. Either way a repeated signal must not restart the tone or
    // the wait.
    if (!chatRoom_ || !chatRoom_->empty()) {
        return;
    }
    playTone("video_chat_tip_sender", kRingPlays - 1);
    chatRoom_->push_back(callInfo_->caller);
    // With the caller added the size is 1. An acceptance adds the callee and makes it 2, so after
    // 40 seconds a size of 1 means nobody answered, and an ended call has no value at all.
    requests().after(kAnswerSeconds, [this, callId] {
        if (!chatRoom_ || chatRoom_->size() != 1) {
            return;
        }
        callService()->hangup(callId);
        chatRoom_.reset();
        playTone("video_chat_tip_onTimer", 0);
        toast("无人接听");
        dismiss();
    });
}

void KOVANetChatViewController::onResponse(std::uint64_t callId, const std::string& callee, bool accepted) {
    if (callId != callInfo_->callID) {
        return;
    }
    if (accepted) {
        // The ringing tone has up to 21 plays and would go on into the conversation if it were not
        // stopped here.
        stopTone();
        onCalling();
        if (chatRoom_) {
            chatRoom_->push_back(callee);
        }
        return;
    }
    chatRoom_.reset();
    toast("对方拒绝接听");
    playTone("video_chat_tip_HangUp", 0);
    dismiss();
}

// The call was taken or refused on another device of this account; both outcomes close the screen
// here.
void KOVANetChatViewController::onResponsedByOther(std::uint64_t callId, bool accepted) {
    (void)accepted;
    if (callId != callInfo_->callID) {
        return;
    }
    toast("已在其他端处理", true);
    dismiss();
}

void KOVANetChatViewController::onCallStatus(std::uint64_t callId, int status) {
    if (callId != callInfo_->callID) {
        return;
    }
    if (status == ImNetCallStatusConnect) {
        callInfo_->startTime = Clock::currentTime();
        timer_->startTimer_delegate_repeats(kTickSeconds, self_, true);
        // Shows 00:00 at once instead of leaving the label blank until the first tick.
        durationLabel_->setText(durationDesc());
    } else if (status == ImNetCallStatusDisconnect) {
        timer_->stopTimer();
        dismiss();
        chatRoom_.reset();
    }
}

void KOVANetChatViewController::onHangup(std::uint64_t callId, const std::string& user) {
    (void)user;
    if (callId != callInfo_->callID) {
        return;
    }
    closeAfterLocalRecording([this] { dismiss(); });
}

// One callback serves all three timers, told apart by the holder's address. The label is refreshed
// whichever fired, which does no harm before the connection, as durationDesc is then empty.
void KOVANetChatViewController::onKOVATimerFired(KOVATimerHolder& holder) {
    if (&holder == diskCheckTimer_.get()) {
        checkFreeDiskSpace();
    }
    if (&holder == calleeResponseTimer_.get() && !calleeResponsed_) {
        toast("接听超时");
        response(false);
    }
    durationLabel_->setText(durationDesc());
}

void KOVANetChatViewController::dismiss(std::function<void()> completion) {
    // Several endings can meet in one call (own hang-up, then the disconnect or the peer's
    // hang-up); only the first may pop, or the screen beneath would go too.
    if (dismissed_) {
        return;
    }
    dismissed_ = true;
    const auto navigation = navigationController();
    if (navigation) {
        ui::addLayerTransition(navigation->view()->layer(),
                               {"push", "fromBottom", kCloseTransitionSeconds, "default"});
        navigation->setNavigationBarHidden_animated(false, false);
        // Pops only while this screen is on top; with another screen above it, the pop would
        // remove that one instead.
        if (navigation->topViewController().get() == this) {
            navigation->popViewControllerAnimated(false);
        }
    }
    ui::Application::sharedApplication().setStatusBarStyle(ui::Application::StatusBarStyle::Default);
    if (completion) {
        // Waits out the transition and keeps the screen alive until then. A later dismiss returns
        // early above, so its completion does not run.
        requests().keepingScreen().after(kCloseTransitionSeconds, std::move(completion));
    }
}

// Messages that come together with dismiss go over the navigation stack, whose view outlives this
// screen; overOwnView is for those about a call that goes on.
void KOVANetChatViewController::toast(const std::string& text, bool overOwnView, double seconds) {
    requests().toast(text, overOwnView ? ToastPlace::Centre : ToastPlace::CentreOfStack, seconds);
}

void KOVANetChatViewController::replaceByScreenOfSameCall(
    const std::shared_ptr<KOVANetChatViewController>& next) {
    const auto navigation = navigationController();
    // Returning here leaves this screen as the call's observer, so the call still has a screen
    // that answers for it.
    if (!navigation) {
        return;
    }
    // This screen may be inside its own button's action or an observer call: it goes after
    // this turn, not in the middle of it.
    requests().keepingScreen().onMain([] {});
    // From here the replacing screen alone answers for the call: this one, however long it is
    // still held, must not send the recording's signals again or close a second time.
    if (const auto service = callService_.lock()) {
        service->removeObserver(this);
    }
    ui::View::animateWithDuration_animations(kSwitchTransitionSeconds, [&] {
        navigation->pushViewController_animated(next, false);
        ui::addLayerTransition(navigation->view()->layer(),
                               {"flip", "fromRight", kSwitchTransitionSeconds, "easeInEaseOut"});
    });
    // The new screen is already on top, so taking this one out from beneath changes nothing
    // visible, and going back later does not lead to it.
    auto stack = navigation->viewControllers();
    std::erase_if(stack,
                  [this](const std::shared_ptr<ui::ViewController>& screen) { return screen.get() == this; });
    navigation->setViewControllers_animated(std::move(stack), false);
}

void KOVANetChatViewController::setToneVolume(float volume) {
    if (player_) {
        player_->setVolume(volume);
    }
}

// Stops the current tone first, so two never sound together. A file that cannot be opened leaves
// player_ null and the call goes on in silence.
void KOVANetChatViewController::playTone(const std::string& name, int numberOfLoops) {
    stopTone();
    const auto path = (std::filesystem::path(Sandbox::bundlePath()) / "sounds" / (name + ".aac")).string();
    player_ = AudioPlayer::createWithContentsOfFile(path);
    if (player_) {
        player_->setNumberOfLoops(numberOfLoops);
        player_->play();
    }
}

void KOVANetChatViewController::stopTone() {
    if (player_) {
        player_->stop();
    }
}

std::string KOVANetChatViewController::durationDesc() const {
    if (callInfo_->startTime == 0) {
        return "";
    }
    // The cast drops fractions: 65.9 seconds shows as 01:05. Minutes are not turned into hours, so
    // 3725 seconds shows as 62:05.
    const auto seconds = static_cast<long long>(Clock::currentTime() - callInfo_->startTime);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

}  // namespace parlivo
