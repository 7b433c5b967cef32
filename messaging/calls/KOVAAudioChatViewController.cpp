#include "messaging/calls/KOVANetChatViewController.h"
#include "messaging/calls/KOVAVideoChatNetStatusView.h"
#include "messaging/calls/KOVAVideoChatViewController.h"
#include "messaging/session/KOVASessionUtil.h"
#include "messaging/views/UIAlertViewKOVABlock.h"
#include "platform/im/ImClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

enum KOVAAudioChatControl : int {
    kKOVAAudioChatAskVideo = 5,
    kKOVAAudioChatVideoAccepted = 6,
    kKOVAAudioChatVideoRefused = 7,
};

constexpr int kKOVAAudioChatAcceptIndex = 1;

}  // namespace

std::shared_ptr<KOVAAudioChatViewController> KOVAAudioChatViewController::initWithCallInfo(
    const std::shared_ptr<NetCallChatInfo>& info) {
    auto screen = takeOver<KOVAAudioChatViewController>(info);
    info->isMute = false;
    info->disableCammera = false;
    info->useSpeaker = false;
    ImClient::instance()->netCallService()->switchType(ImNetCallTypeAudio);
    return screen;
}

void KOVAAudioChatViewController::didSetUpNewCall() {
    callInfo()->callType = ImNetCallTypeAudio;
}

std::shared_ptr<ui::Button> KOVAAudioChatViewController::makeButton(const std::string& title,
                                                                    std::function<void()> action) {
    // One row of controls after another down the screen.
    auto button =
        ui::Button::create({20, 200 + 50.0 * static_cast<double>(view()->subviews().size()), 280, 44});
    button->setTitle_forState(title, ui::ControlStateNormal);
    button->addTarget(weak_from_this(), ui::TouchUpInside,
                      [action = std::move(action)](ui::Control&) { action(); });
    button->setHidden(true);
    view()->addSubview(button);
    return button;
}

void KOVAAudioChatViewController::viewDidLoad() {
    durationLabel_ = ui::Label::create({20, 80, 280, 30});
    connectingLabel_ = ui::Label::create({20, 120, 280, 30});
    for (const auto& label : {durationLabel_, connectingLabel_}) {
        label->setHidden(true);
        view()->addSubview(label);
    }
    muteBtn_ = makeButton("静音", [this] { mute(); });
    speakerBtn_ = makeButton("免提", [this] { userSpeaker(); });
    hangUpBtn_ = makeButton("挂断", [this] { hangup(); });
    refuseBtn_ = makeButton("拒绝", [this] { response(false); });
    acceptBtn_ = makeButton("接听", [this] { response(true); });
    switchVideoBtn_ = makeButton("视频模式", [this] { switchToVideoMode(); });
    netStatusView_ = KOVAVideoChatNetStatusView::create({20, 40, 280, 30});
    view()->addSubview(netStatusView_);
    // Accept and refuse cannot be pressed together.
    refuseBtn_->setExclusiveTouch(true);
    acceptBtn_->setExclusiveTouch(true);
    KOVANetChatViewController::viewDidLoad();
}

void KOVAAudioChatViewController::show(Interface interface) {
    const bool inCall = interface == Interface::InCall;
    hangUpBtn_->setHidden(interface == Interface::Incoming);
    for (const auto& control : {muteBtn_, speakerBtn_, switchVideoBtn_}) {
        control->setHidden(!inCall);
    }
    durationLabel_->setHidden(!inCall);
    showLocalRecordControls(inCall);
    connectingLabel_->setHidden(inCall);
    refuseBtn_->setHidden(interface != Interface::Incoming);
    acceptBtn_->setHidden(interface != Interface::Incoming);
    switch (interface) {
        case Interface::Start:
            connectingLabel_->setText("正在呼叫，请稍候...");
            break;
        case Interface::Incoming:
            connectingLabel_->setText(KOVASessionUtil::showNick_inSession(callInfo()->caller, std::nullopt) +
                                      "的来电");
            break;
        case Interface::Connecting:
            connectingLabel_->setText("正在连接对方...请稍后...");
            break;
        case Interface::InCall:
            netStatusView_->refreshWithNetState(ImClient::instance()->netCallService()->netStatus());
            muteBtn_->setSelected(callInfo()->isMute);
            speakerBtn_->setSelected(callInfo()->useSpeaker);
            break;
    }
}

void KOVAAudioChatViewController::startByCaller() {
    KOVANetChatViewController::startByCaller();
    show(Interface::Start);
}

void KOVAAudioChatViewController::startByCallee() {
    KOVANetChatViewController::startByCallee();
    show(Interface::Incoming);
}

void KOVAAudioChatViewController::onCalling() {
    show(Interface::InCall);
}

void KOVAAudioChatViewController::waitForConnectiong() {
    show(Interface::Connecting);
}

void KOVAAudioChatViewController::mute() {
    callInfo()->isMute = !callInfo()->isMute;
    muteBtn_->setSelected(callInfo()->isMute);
    ImClient::instance()->netCallService()->setMute(callInfo()->isMute);
}

void KOVAAudioChatViewController::userSpeaker() {
    callInfo()->useSpeaker = !callInfo()->useSpeaker;
    speakerBtn_->setSelected(callInfo()->useSpeaker);
    ImClient::instance()->netCallService()->setSpeaker(callInfo()->useSpeaker);
}

void KOVAAudioChatViewController::switchToVideoMode() {
    toast("已发送转换请求，请等待对方应答...", true);
    ImClient::instance()->netCallService()->control(callInfo()->callID, kKOVAAudioChatAskVideo);
}

void KOVAAudioChatViewController::onControl(std::uint64_t callId, const std::string& user, int control) {
    KOVANetChatViewController::onControl(callId, user, control);
    if (callId != callInfo()->callID) {
        return;
    }
    switch (control) {
        case kKOVAAudioChatAskVideo:
            onResponseVideoMode();
            break;
        case kKOVAAudioChatVideoAccepted:
            videoCallingInterface();
            break;
        case kKOVAAudioChatVideoRefused:
            toast("对方拒绝切换到视频模式", true);
            break;
        default:
            break;
    }
}

void KOVAAudioChatViewController::onResponseVideoMode() {
    auto alert = ui::AlertView::create("", "对方请求切换为视频模式", {}, std::nullopt, {"拒绝", "接受"});
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(alert, requests().callback([this](int index) {
        const auto calls = ImClient::instance()->netCallService();
        if (index == kKOVAAudioChatAcceptIndex) {
            calls->control(callInfo()->callID, kKOVAAudioChatVideoAccepted);
            videoCallingInterface();
            return;
        }
        calls->control(callInfo()->callID, kKOVAAudioChatVideoRefused);
        toast("已拒绝", true);
    }));
}

void KOVAAudioChatViewController::videoCallingInterface() {
    replaceByScreenOfSameCall(KOVAVideoChatViewController::initWithCallInfo(callInfo()));
}

void KOVAAudioChatViewController::onCallNetStatus(std::uint64_t callId, int status) {
    (void)callId;
    netStatusView_->refreshWithNetState(status);
}

void KOVAAudioChatViewController::onCallStatus(std::uint64_t callId, int status) {
    KOVANetChatViewController::onCallStatus(callId, status);
    if (callId == callInfo()->callID && status == ImNetCallStatusConnect) {
        durationLabel_->setText(durationDesc());
    }
}

void KOVAAudioChatViewController::onKOVATimerFired(KOVATimerHolder& holder) {
    KOVANetChatViewController::onKOVATimerFired(holder);
    durationLabel_->setText(durationDesc());
}

}  // namespace parlivo
