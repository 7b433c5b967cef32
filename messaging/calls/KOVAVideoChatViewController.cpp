/*
 * Runs the video side of a call: it places the two pictures and the buttons, turns button presses
 * and the peer's signals into camera changes, and hands the call to an audio screen when either
 * side asks. The preview layer comes from onLocalPreviewReady or, for a call taken over, from the
 * service, and is shown in localView_. Peer frames pass from onRemoteYuvReady to a GL view; the
 * frame thread and the main thread share atomic flags and a pointer guarded by a mutex.
 */
#include "messaging/calls/KOVAVideoChatViewController.h"

#include "messaging/calls/KOVAGLView.h"
#include "messaging/calls/KOVAVideoChatNetStatusView.h"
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

// These numbers travel between the two peers, in both directions, so renumbering one here would
// break the exchange with a peer that keeps the old value.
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
    // The service's current layer is taken when the new screen has none; viewDidLoad puts it into
    // localView_ later.
    if (!screen->localVideoLayer_) {
        screen->localVideoLayer_ = kovaVideoChatCalls()->localPreviewLayer();
    }
    kovaVideoChatCalls()->switchType(ImNetCallTypeVideo);
    return screen;
}

KOVAVideoChatViewController::~KOVAVideoChatViewController() {
    // The application-state handlers capture a raw this, so their registrations must not outlast
    // the screen.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void KOVAVideoChatViewController::didSetUpNewCall() {
    callInfo()->callType = ImNetCallTypeVideo;
}

ui::Rect KOVAVideoChatViewController::controlFrame(int row, int column) {
    // Rows of three controls up from the bottom of the screen.
    const double width = view()->bounds().width() / 3;
    // Each row takes 60 points, 44 of them the control. In a view of 300 by 600, row 1 and column
    // 2 give x 200, y 480, width 100.
    const double top = view()->bounds().height() - 60.0 * (row + 1);
    return {width * column, top, width, 44};
}

void KOVAVideoChatViewController::viewDidLoad() {
    // The peer's picture and the own preview lie beneath the controls.
    const auto bounds = view()->bounds();
    remoteView_ = ui::ImageView::create(bounds);
    remoteView_->setAutoresizingMask(kKOVAVideoChatFollowsSuperview);
    view()->addSubview(remoteView_);
    localView_ = ui::View::create({bounds.width() - 100, 30, 90, 120});
    view()->addSubview(localView_);
    // The base makes the controls here and calls loadOwnControls, so this comes after the pictures
    // are added; the other way round, the pictures would cover the buttons.
    KOVANetChatViewController::viewDidLoad();
    // A layer that arrived before the view loaded was only stored, because there was no localView_
    // to hold it.
    if (localVideoLayer_) {
        localView_->layer().addSublayer(localVideoLayer_);
    }
    followApplicationState();
    // When the application is not active the GL view is left out, and a frame that arrives after
    // activation asks for it.
    if (applicationActive_) {
        initRemoteGLView();
    }
}

void KOVAVideoChatViewController::loadOwnControls() {
    const auto bounds = view()->bounds();
    switchCameraBtn_ = addControlButton("切换摄像头", [this] { switchCamera(); });
    disableCameraBtn_ = addControlButton("关闭摄像头", [this] { disableCammera(); });
    switchModelBtn_ = addControlButton("语音模式", [this] { switchCallingModel(); });
    netStatusView()->setFrame({10, 30, 160, 30});
    durationLabel()->setFrame({10, 64, 160, 30});
    connectingLabel()->setFrame({20, 200, bounds.width() - 40, 30});
    muteBtn()->setFrame(controlFrame(2, 0));
    switchCameraBtn_->setFrame(controlFrame(2, 1));
    disableCameraBtn_->setFrame(controlFrame(2, 2));
    switchModelBtn_->setFrame(controlFrame(1, 0));
    hangUpBtn()->setFrame(controlFrame(1, 1));
    refuseBtn()->setFrame(controlFrame(0, 0));
    // The middle of the bottom row is free once accept and refuse are gone.
    localRecordBtn()->setFrame(controlFrame(0, 1));
    acceptBtn()->setFrame(controlFrame(0, 2));
}

void KOVAVideoChatViewController::followApplicationState() {
    // Notifications tell only of changes, so the state at load time has to be read once here.
    applicationActive_ =
        ui::Application::sharedApplication().applicationState() == ui::Application::State::Active;
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(weak_from_this(), ui::kApplicationDidBecomeActiveNotification, nullptr,
                       [this](const Notification&) { applicationActive_ = true; });
    center.addObserver(weak_from_this(), ui::kApplicationWillResignActiveNotification, nullptr,
                       [this](const Notification&) { applicationActive_ = false; });
}

void KOVAVideoChatViewController::initRemoteGLView() {
    // The view is finished and attached before the lock is taken, so the frame thread finds either
    // no view or a complete one. Call this on the main thread.
    auto glView = ui::make<KOVAGLView>(remoteView_->bounds());
    glView->setContentMode(ui::ContentMode::ScaleAspectFit);
    glView->setBackgroundColor(ui::Color::clearColor());
    glView->setAutoresizingMask(kKOVAVideoChatFollowsSuperview);
    remoteView_->addSubview(glView);
    std::lock_guard lock(remoteGLViewMutex_);
    remoteGLView_ = std::move(glView);
}

// Hands out a copy of the shared pointer made under the lock, which keeps the view alive while the
// caller draws without holding the lock.
std::shared_ptr<KOVAGLView> KOVAVideoChatViewController::remoteGLView() const {
    std::lock_guard lock(remoteGLViewMutex_);
    return remoteGLView_;
}

void KOVAVideoChatViewController::showOwnControls(bool inCall) {
    for (const auto& control : {switchCameraBtn_, disableCameraBtn_, switchModelBtn_}) {
        control->setHidden(!inCall);
    }
    if (!inCall) {
        return;
    }
    // The buttons are new in each screen but the call record is shared, so the selected state is
    // read from the record whenever the in-call interface is shown.
    disableCameraBtn_->setSelected(callInfo()->disableCammera);
    switchModelBtn_->setTitle_forState("语音模式", ui::ControlStateNormal);
    if (localVideoLayer_) {
        localVideoLayer_->setHidden(false);
    }
}

void KOVAVideoChatViewController::mute() {
    // The base goes first, because the tone's volume is set from isMute as the base leaves it.
    KOVANetChatViewController::mute();
    // A tone still playing goes quiet with the microphone.
    setToneVolume(callInfo()->isMute ? 0 : 1);
}

void KOVAVideoChatViewController::switchCamera() {
    // A screen starts with 0, so the first press sends 1 and selects the button, and the second
    // sends 0 and clears it.
    cameraType_ = cameraType_ == 0 ? 1 : 0;
    kovaVideoChatCalls()->switchCamera(cameraType_);
    switchCameraBtn_->setSelected(cameraType_ == 1);
}

// Flips the flag in the call record, then brings the service, the button, the preview and the peer
// into line with it. The preview layer is only taken out of localView_; localVideoLayer_ keeps it
// so that the next press can put it back.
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
    // The signal goes out before this screen gives way. The receiving side calls switchToAudio
    // directly, which sends nothing, so the switch is not echoed back and forth.
    kovaVideoChatCalls()->control(callInfo()->callID, kKOVAVideoChatSwitchedToAudio);
    switchToAudio();
}

void KOVAVideoChatViewController::switchToAudio() {
    audioCallingInterface();
}

void KOVAVideoChatViewController::audioCallingInterface() {
    // The same record is passed on, so the accounts, call ID and start time carry over to the
    // audio screen.
    replaceByScreenOfSameCall(KOVAAudioChatViewController::initWithCallInfo(callInfo()));
}

void KOVAVideoChatViewController::resetRemoteImage() {
    // The GL view may not exist yet. It is a subview of remoteView_, so the background image set
    // below lies beneath it.
    if (const auto glView = remoteGLView()) {
        glView->render_width_height(nullptr, 0, 0);
    }
    remoteView_->setImage(ui::Image::imageNamed("netcall_bkg.jpg"));
}

void KOVAVideoChatViewController::onControlOfThisCall(int control) {
    // oppositeCloseVideo_ decides whether onRemoteYuvReady draws: once it is set by signal 4,
    // frames are dropped until signal 3 clears it.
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

void KOVAVideoChatViewController::onLocalPreviewReady(const std::shared_ptr<ui::Layer>& layer) {
    // The old layer is removed first, so a second call replaces the preview instead of stacking
    // another on top.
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
        // The exchange returns the old value, so one request is pending at a time: if ten frames
        // arrive before this runs, the first posts it and the other nine are just dropped.
        requests().onMain([this] {
            // Cleared even when no view gets made, so a later frame can ask again. The conditions
            // are checked afresh because they may have changed since the request was queued.
            remoteGLViewAsked_ = false;
            if (applicationActive_ && !remoteGLView()) {
                initRemoteGLView();
            }
        });
    }
}

}  // namespace parlivo
