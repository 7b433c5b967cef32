// The controls every call screen has: made here with their actions, placed by each screen in its
// own layout, and shown by the interface the call is in; mute and the network quality.
#include "messaging/calls/KOVANetChatViewController.h"
#include "messaging/calls/KOVAVideoChatNetStatusView.h"
#include "messaging/chat/KOVASessionUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace parlivo {

// The button starts hidden with an empty frame; show() decides when it appears. The target is
// handed over as a weak pointer, since the screen already holds the button through its view.
std::shared_ptr<ui::Button> KOVANetChatViewController::addControlButton(const std::string& title,
                                                                        std::function<void()> action) {
    auto button = ui::Button::create({});
    button->setTitle_forState(title, ui::ControlStateNormal);
    button->addTarget(weak_from_this(), ui::TouchUpInside,
                      [action = std::move(action)](ui::Control&) { action(); });
    button->setHidden(true);
    view()->addSubview(button);
    return button;
}

// Must run before the first show(), which uses these buttons and labels without a null check.
void KOVANetChatViewController::loadCallControls() {
    durationLabel_ = ui::Label::create({});
    connectingLabel_ = ui::Label::create({});
    netStatusView_ = KOVAVideoChatNetStatusView::create({});
    // The explicit conversions give the braced list a single element type; without them the three
    // different pointer types would not deduce.
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(netStatusView_), std::shared_ptr<ui::View>(durationLabel_),
          std::shared_ptr<ui::View>(connectingLabel_)}) {
        view()->addSubview(part);
    }
    muteBtn_ = addControlButton("静音", [this] { mute(); });
    hangUpBtn_ = addControlButton("挂断", [this] { hangup(); });
    refuseBtn_ = addControlButton("拒绝", [this] { response(false); });
    acceptBtn_ = addControlButton("接听", [this] { response(true); });
    // Accept and refuse cannot be pressed together.
    refuseBtn_->setExclusiveTouch(true);
    acceptBtn_->setExclusiveTouch(true);
}

// Sets the visibility of each shared control on every call, so the result does not depend on the
// interface shown before. Incoming shows accept and refuse; Start and Connecting show hang-up and
// the waiting text; InCall shows hang-up, mute and the record button.
void KOVANetChatViewController::show(Interface interface) {
    const bool inCall = interface == Interface::InCall;
    const bool incoming = interface == Interface::Incoming;
    acceptBtn_->setHidden(!incoming);
    refuseBtn_->setHidden(!incoming);
    hangUpBtn_->setHidden(incoming);
    muteBtn_->setHidden(!inCall);
    connectingLabel_->setHidden(inCall);
    showLocalRecordControls(inCall);
    switch (interface) {
        case Interface::Start:
            connectingLabel_->setText("正在呼叫，请稍候...");
            break;
        case Interface::Incoming:
            connectingLabel_->setText(KOVASessionUtil::showNick_inSession(callInfo_->caller, std::nullopt) +
                                      "的来电");
            break;
        case Interface::Connecting:
            connectingLabel_->setText("正在连接对方...请稍后...");
            break;
        case Interface::InCall:
            // The waiting label is hidden in this state, so no text is set. Network and mute state
            // are read afresh, which lets a screen that joins a running call show the right
            // values.
            netStatusView_->refreshWithNetState(callService()->netStatus());
            muteBtn_->setSelected(callInfo_->isMute);
            break;
    }
    showOwnControls(inCall);
}

// Reached from afterCheckService for a call already started, from response() once the answer went
// through, and from onResponse when the peer accepts.
void KOVANetChatViewController::onCalling() {
    show(Interface::InCall);
}

void KOVANetChatViewController::waitForConnectiong() {
    show(Interface::Connecting);
}

// callInfo_ holds the state and is flipped first; the button and the service then both take the
// new value from it, so they cannot disagree.
void KOVANetChatViewController::mute() {
    callInfo_->isMute = !callInfo_->isMute;
    muteBtn_->setSelected(callInfo_->isMute);
    callService()->setMute(callInfo_->isMute);
}

void KOVANetChatViewController::onCallNetStatus(std::uint64_t callId, int status) {
    (void)callId;
    netStatusView_->refreshWithNetState(status);
}

}  // namespace parlivo
