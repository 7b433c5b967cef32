/*
 * Runs the screen of an audio call and its change to video. Either side may ask for video: the
 * request, the acceptance and the refusal travel as numbered controls on the call. Once the change
 * is agreed, each side replaces this screen by a video screen built from the same call info, so
 * the call itself goes on.
 */
#include "messaging/calls/KOVANetChatViewController.h"
#include "messaging/calls/KOVAVideoChatNetStatusView.h"
#include "messaging/calls/KOVAVideoChatViewController.h"
#include "messaging/views/UIAlertViewKOVABlock.h"
#include "platform/im/ImClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace parlivo {

namespace {

// These numbers go over the call to the other side, so both ends must use the same values.
enum KOVAAudioChatControl : int {
    kKOVAAudioChatAskVideo = 5,
    kKOVAAudioChatVideoAccepted = 6,
    kKOVAAudioChatVideoRefused = 7,
};

// Position of the accepting button in the list {"拒绝", "接受"} given to the alert, counted from 0.
// Reordering that list means changing this too.
constexpr int kKOVAAudioChatAcceptIndex = 1;

// One row of controls after another down the screen.
ui::Rect kovaAudioChatRow(int row) {
    return {20, 200 + 50.0 * row, 280, 44};
}

}  // namespace

// Takes the call over from its present screen first, then switches the call service to audio.
std::shared_ptr<KOVAAudioChatViewController> KOVAAudioChatViewController::initWithCallInfo(
    const std::shared_ptr<NetCallChatInfo>& info) {
    auto screen = takeOver<KOVAAudioChatViewController>(info);
    ImClient::instance()->netCallService()->switchType(ImNetCallTypeAudio);
    return screen;
}

void KOVAAudioChatViewController::didSetUpNewCall() {
    callInfo()->callType = ImNetCallTypeAudio;
}

void KOVAAudioChatViewController::loadOwnControls() {
    speakerBtn_ = addControlButton("免提", [this] { userSpeaker(); });
    switchVideoBtn_ = addControlButton("视频模式", [this] { switchToVideoMode(); });
    netStatusView()->setFrame({20, 40, 280, 30});
    durationLabel()->setFrame({20, 80, 280, 30});
    connectingLabel()->setFrame({20, 120, 280, 30});
    int row = 0;
    // Rows 0 to 4 get tops of 200, 250, 300, 350 and 400. The loop leaves row at 5, so the answer
    // buttons land at 450, each 140 wide: refuse starts at x 20 and accept at 160.
    for (const auto& control : {muteBtn(), speakerBtn_, switchVideoBtn_, localRecordBtn(), hangUpBtn()}) {
        control->setFrame(kovaAudioChatRow(row++));
    }
    // Refuse and accept share the row below, one on each side.
    const auto answerRow = kovaAudioChatRow(row);
    refuseBtn()->setFrame({answerRow.origin, {answerRow.size.width / 2, answerRow.size.height}});
    acceptBtn()->setFrame(refuseBtn()->frame().offsetBy(answerRow.size.width / 2, 0));
}

void KOVAAudioChatViewController::showOwnControls(bool inCall) {
    for (const std::shared_ptr<ui::View>& control :
         {std::shared_ptr<ui::View>(speakerBtn_), std::shared_ptr<ui::View>(switchVideoBtn_),
          std::shared_ptr<ui::View>(durationLabel())}) {
        control->setHidden(!inCall);
    }
    // The speaker choice lives in the call info, so the button is brought back in line with it
    // whenever the in-call controls appear.
    if (inCall) {
        speakerBtn_->setSelected(callInfo()->useSpeaker);
    }
}

void KOVAAudioChatViewController::userSpeaker() {
    callInfo()->useSpeaker = !callInfo()->useSpeaker;
    speakerBtn_->setSelected(callInfo()->useSpeaker);
    ImClient::instance()->netCallService()->setSpeaker(callInfo()->useSpeaker);
}

// Only sends the request. The screen stays in audio mode until the other side's acceptance arrives
// in onControlOfThisCall().
void KOVAAudioChatViewController::switchToVideoMode() {
    toast("已发送转换请求，请等待对方应答...", true);
    ImClient::instance()->netCallService()->control(callInfo()->callID, kKOVAAudioChatAskVideo);
}

void KOVAAudioChatViewController::onControlOfThisCall(int control) {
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

// Asks the user to answer the other side's request. Accepting sends the answer before this screen
// is replaced; refusing sends the refusal and leaves the audio screen in place.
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

}  // namespace parlivo
