#include "messaging/calls/KOVAVideoChatViewController.h"

#include "messaging/calls/KOVAGLView.h"
#include "messaging/calls/KOVAVideoChatNetStatusView.h"
#include "messaging/session/KOVASessionUtil.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace parlivo {

namespace {

enum KOVAVideoChatControl : int {
    kKOVAVideoChatCameraOn = 3,
    kKOVAVideoChatCameraOff = 4,
    kKOVAVideoChatSwitchedToAudio = 8,
};

constexpr unsigned kKOVAVideoChatFollowsSuperview = ui::FlexibleLeftMargin | ui::FlexibleWidth |
                                                    ui::FlexibleRightMargin | ui::FlexibleTopMargin |
                                                    ui::FlexibleHeight | ui::FlexibleBottomMargin;

std::shared_ptr<ImNetCallService> kovaVideoChatCalls() {
    return ImClient::instance()->netCallService();
}

}  // namespace

std::shared_ptr<KOVAVideoChatViewController> KOVAVideoChatViewController::initWithCallInfo(
    const std::shared_ptr<NetCallChatInfo>& info) {
    auto screen = takeOver<KOVAVideoChatViewController>(info);
    info->isMute = false;
    info->useSpeaker = false;
    info->disableCammera = false;
    if (!screen->localVideoLayer_) {
        screen->localVideoLayer_ = kovaVideoChatCalls()->localPreviewLayer();
    }
    kovaVideoChatCalls()->switchType(ImNetCallTypeVideo);
    return screen;
}

KOVAVideoChatViewController::~KOVAVideoChatViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KOVAVideoChatViewController::didSetUpNewCall() {
    callInfo()->callType = ImNetCallTypeVideo;
}

ui::Rect KOVAVideoChatViewController::controlFrame(int row, int column) {
    // Rows of three controls up from the bottom of the screen.
    const double width = view()->bounds().width() / 3;
    const double top = view()->bounds().height() - 60.0 * (row + 1);
    return {width * column, top, width, 44};
}

std::shared_ptr<ui::Button> KOVAVideoChatViewController::addButton(const std::string& title, int row,
                                                                   int column, std::function<void()> action) {
    auto button = ui::Button::create(controlFrame(row, column));
    button->setTitle_forState(title, ui::ControlStateNormal);
    button->addTarget(weak_from_this(), ui::TouchUpInside,
                      [action = std::move(action)](ui::Control&) { action(); });
    button->setHidden(true);
    view()->addSubview(button);
    return button;
}

void KOVAVideoChatViewController::viewDidLoad() {
    const auto bounds = view()->bounds();
    remoteView_ = ui::ImageView::create(bounds);
    remoteView_->setAutoresizingMask(kKOVAVideoChatFollowsSuperview);
    view()->addSubview(remoteView_);
    localView_ = ui::View::create({bounds.width() - 100, 30, 90, 120});
    view()->addSubview(localView_);
    netStatusView_ = KOVAVideoChatNetStatusView::create({10, 30, 160, 30});
    durationLabel_ = ui::Label::create({10, 64, 160, 30});
    connectingLabel_ = ui::Label::create({20, 200, bounds.width() - 40, 30});
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(netStatusView_), std::shared_ptr<ui::View>(durationLabel_),
          std::shared_ptr<ui::View>(connectingLabel_)}) {
        view()->addSubview(part);
    }
    muteBtn_ = addButton("静音", 2, 0, [this] { mute(); });
    switchCameraBtn_ = addButton("切换摄像头", 2, 1, [this] { switchCamera(); });
    disableCameraBtn_ = addButton("关闭摄像头", 2, 2, [this] { disableCammera(); });
    switchModelBtn_ = addButton("语音模式", 1, 0, [this] { switchCallingModel(); });
    hungUpBtn_ = addButton("挂断", 1, 1, [this] { hangup(); });
    refuseBtn_ = addButton("拒绝", 0, 0, [this] { response(false); });
    acceptBtn_ = addButton("接听", 0, 2, [this] { response(true); });
    // Accept and refuse cannot be pressed together.
    refuseBtn_->setExclusiveTouch(true);
    acceptBtn_->setExclusiveTouch(true);
    KOVANetChatViewController::viewDidLoad();
    // The middle of the bottom row is free once accept and refuse are gone.
    localRecordBtn()->setFrame(controlFrame(0, 1));
    if (localVideoLayer_) {
        localView_->layer().addSublayer(localVideoLayer_);
    }
    followApplicationState();
    if (applicationActive_) {
        initRemoteGLView();
    }
}

void KOVAVideoChatViewController::followApplicationState() {
    applicationActive_ =
        ui::Application::sharedApplication().applicationState() == ui::Application::State::Active;
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(weak_from_this(), ui::kApplicationDidBecomeActiveNotification, nullptr,
                       [this](const Notification&) { applicationActive_ = true; });
    center.addObserver(weak_from_this(), ui::kApplicationWillResignActiveNotification, nullptr,
                       [this](const Notification&) { applicationActive_ = false; });
}

void KOVAVideoChatViewController::initRemoteGLView() {
    auto glView = ui::make<KOVAGLView>(remoteView_->bounds());
    glView->setContentMode(ui::ContentMode::ScaleAspectFit);
    glView->setBackgroundColor(ui::Color::clearColor());
    glView->setAutoresizingMask(kKOVAVideoChatFollowsSuperview);
    remoteView_->addSubview(glView);
    std::lock_guard lock(remoteGLViewMutex_);
    remoteGLView_ = std::move(glView);
}

std::shared_ptr<KOVAGLView> KOVAVideoChatViewController::remoteGLView() const {
    std::lock_guard lock(remoteGLViewMutex_);
    return remoteGLView_;
}

void KOVAVideoChatViewController::show(Interface interface) {
    const bool inCall = interface == Interface::InCall;
    const bool incoming = interface == Interface::Incoming;
    acceptBtn_->setHidden(!incoming);
    refuseBtn_->setHidden(!incoming);
    hungUpBtn_->setHidden(incoming);
    for (const auto& control : {muteBtn_, switchCameraBtn_, disableCameraBtn_, switchModelBtn_}) {
        control->setHidden(!inCall);
    }
    showLocalRecordControls(inCall);
    switch (interface) {
        case Interface::Start:
            connectingLabel_->setHidden(false);
            connectingLabel_->setText("正在呼叫，请稍候...");
            break;
        case Interface::Incoming:
            connectingLabel_->setText(KOVASessionUtil::showNick_inSession(callInfo()->caller, std::nullopt) +
                                      "的来电");
            break;
        case Interface::Connecting:
            connectingLabel_->setHidden(false);
            connectingLabel_->setText("正在连接对方...请稍后...");
            break;
        case Interface::InCall:
            connectingLabel_->setHidden(true);
            netStatusView_->refreshWithNetState(kovaVideoChatCalls()->netStatus());
            muteBtn_->setSelected(callInfo()->isMute);
            disableCameraBtn_->setSelected(callInfo()->disableCammera);
            switchModelBtn_->setTitle_forState("语音模式", ui::ControlStateNormal);
            if (localVideoLayer_) {
                localVideoLayer_->setHidden(false);
            }
            break;
    }
}

void KOVAVideoChatViewController::startByCaller() {
    KOVANetChatViewController::startByCaller();
    show(Interface::Start);
}

void KOVAVideoChatViewController::startByCallee() {
    KOVANetChatViewController::startByCallee();
    show(Interface::Incoming);
}

void KOVAVideoChatViewController::onCalling() {
    show(Interface::InCall);
}

void KOVAVideoChatViewController::waitForConnectiong() {
    show(Interface::Connecting);
}

void KOVAVideoChatViewController::mute() {
    callInfo()->isMute = !callInfo()->isMute;
    setToneVolume(callInfo()->isMute ? 0 : 1);
    kovaVideoChatCalls()->setMute(callInfo()->isMute);
    muteBtn_->setSelected(callInfo()->isMute);
}

void KOVAVideoChatViewController::switchCamera() {
    cameraType_ = cameraType_ == 0 ? 1 : 0;
    kovaVideoChatCalls()->switchCamera(cameraType_);
    switchCameraBtn_->setSelected(cameraType_ == 1);
}

void KOVAVideoChatViewController::disableCammera() {
    const bool off = !callInfo()->disableCammera;
    callInfo()->disableCammera = off;
    kovaVideoChatCalls()->setCameraDisable(off);
    disableCameraBtn_->setSelected(off);
    if (off) {
        if (localVideoLayer_) {
            localVideoLayer_->removeFromSuperlayer();
        }
        kovaVideoChatCalls()->control(callInfo()->callID, kKOVAVideoChatCameraOff);
    } else {
        if (localVideoLayer_) {
            localView_->layer().addSublayer(localVideoLayer_);
        }
        kovaVideoChatCalls()->control(callInfo()->callID, kKOVAVideoChatCameraOn);
    }
}

void KOVAVideoChatViewController::switchCallingModel() {
    kovaVideoChatCalls()->control(callInfo()->callID, kKOVAVideoChatSwitchedToAudio);
    switchToAudio();
}

void KOVAVideoChatViewController::switchToAudio() {
    audioCallingInterface();
}

void KOVAVideoChatViewController::audioCallingInterface() {
    replaceByScreenOfSameCall(KOVAAudioChatViewController::initWithCallInfo(callInfo()));
}

void KOVAVideoChatViewController::resetRemoteImage() {
    if (const auto glView = remoteGLView()) {
        glView->render_width_height(nullptr, 0, 0);
    }
    remoteView_->setImage(ui::Image::imageNamed("netcall_bkg.jpg"));
}

void KOVAVideoChatViewController::onControl(std::uint64_t callId, const std::string& user, int control) {
    KOVANetChatViewController::onControl(callId, user, control);
    if (callId != callInfo()->callID) {
        return;
    }
    switch (control) {
        case kKOVAVideoChatCameraOn:
            oppositeCloseVideo_ = false;
            toast("对方开启了摄像头", true);
            break;
        case kKOVAVideoChatCameraOff:
            resetRemoteImage();
            oppositeCloseVideo_ = true;
            toast("对方关闭了摄像头", true);
            break;
        case kKOVAVideoChatSwitchedToAudio:
            switchToAudio();
            break;
        default:
            break;
    }
}

void KOVAVideoChatViewController::onCallStatus(std::uint64_t callId, int status) {
    KOVANetChatViewController::onCallStatus(callId, status);
    if (callId == callInfo()->callID && status == ImNetCallStatusConnect) {
        durationLabel_->setText(durationDesc());
    }
}

void KOVAVideoChatViewController::onKOVATimerFired(KOVATimerHolder& holder) {
    KOVANetChatViewController::onKOVATimerFired(holder);
    durationLabel_->setText(durationDesc());
}

void KOVAVideoChatViewController::onCallNetStatus(std::uint64_t callId, int status) {
    (void)callId;
    netStatusView_->refreshWithNetState(status);
}

void KOVAVideoChatViewController::onLocalPreviewReady(const std::shared_ptr<ui::Layer>& layer) {
    if (localVideoLayer_) {
        localVideoLayer_->removeFromSuperlayer();
    }
    localVideoLayer_ = layer;
    if (localView_) {
        layer->setFrame(localView_->bounds());
        localView_->layer().addSublayer(layer);
    }
}

void KOVAVideoChatViewController::onRemoteYuvReady(const std::shared_ptr<const Data>& yuv, int width,
                                                   int height, const std::string& user) {
    (void)user;
    if (!applicationActive_ || oppositeCloseVideo_) {
        return;
    }
    if (const auto glView = remoteGLView()) {
        glView->render_width_height(yuv, width, height);
        return;
    }
    // Views are made on the main thread only: this frame is dropped, and the GL view made there
    // takes the next ones.
    if (!remoteGLViewAsked_.exchange(true)) {
        requests().onMain([this] {
            remoteGLViewAsked_ = false;
            if (applicationActive_ && !remoteGLView()) {
                initRemoteGLView();
            }
        });
    }
}

}  // namespace parlivo
