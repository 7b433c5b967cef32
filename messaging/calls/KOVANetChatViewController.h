#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/WithScreenRequests.h"
#include "messaging/chat/KOVATimerHolder.h"
#include "platform/im/ImNetCallService.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class AudioPlayer;
class KOVAVideoChatNetStatusView;

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

// The state of one call; when a call switches between audio and video the replacing screen
// takes over the same record.
struct NetCallChatInfo {
    std::string caller;
    std::string callee;
    std::uint64_t callID = 0;
    int callType = ImNetCallTypeAudio;
    double startTime = 0;  // seconds since 1970 when connected; 0 before
    bool isStart = false;
    bool isMute = false;
    bool useSpeaker = false;
    bool disableCammera = false;
    bool localRecording = false;
};

// The base of the call screens: it runs the life of one call on the call service (permission
// check, placing or answering, tones, time-outs, signals, the call ticker, closing) and holds
// the controls every call screen has, shown by the interface the call is in. Delayed steps and
// replies reach it only while it lives, through its request sender.
class KOVANetChatViewController : public WithScreenRequests<ui::ViewController>,
                                  public ImNetCallObserver,
                                  public KOVATimerHolderDelegate {
  public:
    ~KOVANetChatViewController() override;

    // A call screen in the caller's role: the callee given, the signed-in account calling.
    template <class Screen>
    static std::shared_ptr<Screen> initWithCallee(const std::string& callee) {
        auto screen = std::make_shared<Screen>();
        screen->setUpCall(screen, std::make_shared<NetCallChatInfo>());
        screen->callInfo_->callee = callee;
        screen->callInfo_->caller = screen->currentAccount();
        static_cast<KOVANetChatViewController&>(*screen).didSetUpNewCall();
        return screen;
    }
    // A call screen in the callee's role for the caller's call.
    template <class Screen>
    static std::shared_ptr<Screen> initWithCaller_callId(const std::string& caller, std::uint64_t callID) {
        auto screen = std::make_shared<Screen>();
        screen->setUpCall(screen, std::make_shared<NetCallChatInfo>());
        screen->callInfo_->caller = caller;
        screen->callInfo_->callee = screen->currentAccount();
        screen->callInfo_->callID = callID;
        static_cast<KOVANetChatViewController&>(*screen).didSetUpNewCall();
        return screen;
    }

    const std::shared_ptr<NetCallChatInfo>& callInfo() const { return callInfo_; }
    // The accounts known to be in the call; none before the call is placed and after it ends.
    const std::optional<std::vector<std::string>>& chatRoom() const { return chatRoom_; }
    // A call is not left by a swipe from the edge.
    bool forbidInteractivePop() const override { return true; }

    // The user ends the call.
    void hangup();
    // Accepts or refuses the ringing call.
    void response(bool accept);
    // Leaves the screen; a second close in the same call does nothing.
    void dismiss(std::function<void()> completion = nullptr);
    // "mm:ss" since the call connected (minutes not wrapped), empty before.
    std::string durationDesc() const;
    // The microphone off, or on again.
    virtual void mute();

    // The views both call screens have; each screen places them in its own layout.
    const std::shared_ptr<ui::Label>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<ui::Label>& connectingLabel() const { return connectingLabel_; }
    const std::shared_ptr<KOVAVideoChatNetStatusView>& netStatusView() const { return netStatusView_; }

    // Signals of another call are ignored; those of this call reach the screen's own kind too.
    void onControl(std::uint64_t callId, const std::string& user, int control) final;
    void onResponse(std::uint64_t callId, const std::string& callee, bool accepted) override;
    void onResponsedByOther(std::uint64_t callId, bool accepted) override;
    void onCallStatus(std::uint64_t callId, int status) override;
    void onHangup(std::uint64_t callId, const std::string& user) override;
    void onCallNetStatus(std::uint64_t callId, int status) override;
    void onKOVATimerFired(KOVATimerHolder& holder) override;

    // Local recording of the call into the documents folder, copied to the album when it stops.
    // Each answers the call service's answer.
    bool startLocalRecording();
    bool stopLocalRecording();
    // The record button's action: stops a running recording, else starts one.
    void localRecord();
    void saveToPhotosAlbum(const std::string& fileURL);
    // The low-space warning, while a recording runs.
    void checkFreeDiskSpace();
    void onLocalRecordStarted(std::uint64_t callId, const std::string& fileUrl) override;
    void onLocalRecordError(const ImError& error, std::uint64_t callId) override;
    void onLocalRecordStopped(std::uint64_t callId, const std::string& fileUrl) override;
    // The service ran out of space for a recording (of any call) during this screen's life.
    bool recordWillStopForLackSpace() const { return recordWillStopForLackSpace_; }
    const std::shared_ptr<ui::Button>& localRecordBtn() const { return localRecordBtn_; }
    const std::shared_ptr<ui::View>& localRecordingView() const { return localRecordingView_; }
    const std::shared_ptr<ui::View>& lowMemoryView() const { return lowMemoryView_; }

  protected:
    // A screen of the other kind takes over a call switched between audio and video: mute,
    // loudspeaker and camera-off start cleared.
    template <class Screen>
    static std::shared_ptr<Screen> takeOver(const std::shared_ptr<NetCallChatInfo>& info) {
        auto screen = std::make_shared<Screen>();
        screen->setUpCall(screen, info);
        info->isMute = false;
        info->useSpeaker = false;
        info->disableCammera = false;
        return screen;
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // What a kind of call screen sets on a call of its own (not one taken over).
    virtual void didSetUpNewCall() {}
    // The controls of the screen's own kind, beyond those of every call screen, made when the
    // view loads, before the call starts; there the screen places all its controls.
    virtual void loadOwnControls() = 0;
    // The screen's own controls are shown only in a call, and then set from the call's flags.
    virtual void showOwnControls(bool inCall) = 0;
    // A control signal of this call, after the base has handled its own.
    virtual void onControlOfThisCall(int control) = 0;
    // A hidden control of the call, in this screen's view; the screen gives it its place.
    std::shared_ptr<ui::Button> addControlButton(const std::string& title, std::function<void()> action);
    const std::shared_ptr<ui::Button>& muteBtn() const { return muteBtn_; }
    const std::shared_ptr<ui::Button>& hangUpBtn() const { return hangUpBtn_; }
    const std::shared_ptr<ui::Button>& refuseBtn() const { return refuseBtn_; }
    const std::shared_ptr<ui::Button>& acceptBtn() const { return acceptBtn_; }

    // Toasts at the centre (for 2 s unless given), over the navigation stack's view when there
    // is one.
    void toast(const std::string& text, bool overOwnView = false, double seconds = 2);
    // Puts `next`, a screen of this same call, in this screen's place on the navigation stack
    // with a flip from the right: how a call switches between audio and video.
    void replaceByScreenOfSameCall(const std::shared_ptr<KOVANetChatViewController>& next);
    // The tone plays on, silent while the microphone is muted.
    void setToneVolume(float volume);

    // What the toast says a started recording holds: the voice and the picture, unless the
    // screen carries voice only.
    virtual std::string localRecordingTip() const { return "仅录制你的声音和图像"; }
    // Shows the low-space indicator instead of the recording one, or the reverse.
    void udpateLowSpaceWarning(bool low);

  private:
    // The controls of every call screen, with their actions, hidden until an interface shows
    // them.
    void loadCallControls();
    // Which controls show: the start, incoming, connecting or in-call interface.
    enum class Interface { Start, Incoming, Connecting, InCall };
    void show(Interface interface);
    // The record button in the in-call interface, selected with its indicator while recording;
    // in the others, neither the button nor an indicator.
    void showLocalRecordControls(bool inCall);
    void startByCaller();
    void startByCallee();
    // The in-call interface.
    void onCalling();
    void waitForConnectiong();
    // The record button (hidden until the screen shows it) and the two indicators.
    void loadLocalRecordViews();
    // The button and indicators of a recording that started (true) or ended.
    void showLocalRecording(bool recording);
    // Runs `close` at once, or 2 s later while a recording runs, so that it can stop and reach
    // the album first.
    void closeAfterLocalRecording(std::function<void()> close);
    // The peer's recording started or stopped (signals 13 and 14); other signals do nothing.
    void onPeerRecordingSignal(int control);
    void setUpCall(const std::shared_ptr<KOVANetChatViewController>& self,
                   std::shared_ptr<NetCallChatInfo> info);
    std::string currentAccount() const;
    void checkServiceEnable(std::function<void(bool)> completion);
    void afterCheckService();
    void placeCall();
    void onRingingSignal(std::uint64_t callId);
    void playTone(const std::string& name, int numberOfLoops);
    void stopTone();
    ImNetCallOption answerOption() const;
    std::shared_ptr<ImNetCallService> callService() const;

    std::weak_ptr<KOVANetChatViewController> self_;
    std::shared_ptr<NetCallChatInfo> callInfo_;
    std::shared_ptr<AudioPlayer> player_;
    std::shared_ptr<KOVATimerHolder> timer_;
    std::shared_ptr<KOVATimerHolder> calleeResponseTimer_;
    std::shared_ptr<KOVATimerHolder> diskCheckTimer_;
    std::shared_ptr<ui::Label> durationLabel_;
    std::shared_ptr<ui::Label> connectingLabel_;
    std::shared_ptr<KOVAVideoChatNetStatusView> netStatusView_;
    std::shared_ptr<ui::Button> muteBtn_;
    std::shared_ptr<ui::Button> hangUpBtn_;
    std::shared_ptr<ui::Button> refuseBtn_;
    std::shared_ptr<ui::Button> acceptBtn_;
    std::shared_ptr<ui::Button> localRecordBtn_;
    std::shared_ptr<ui::View> localRecordingView_;
    std::shared_ptr<ui::View> lowMemoryView_;
    std::optional<std::vector<std::string>> chatRoom_;
    std::weak_ptr<ImNetCallService> callService_;
    bool userHangup_ = false;
    bool calleeResponsed_ = false;
    bool dismissed_ = false;
    bool recordWillStopForLackSpace_ = false;
};

// The screen of an audio call.
class KOVAAudioChatViewController : public KOVANetChatViewController {
  public:
    // Takes over a call switched from video: audio only, mute and loudspeaker cleared.
    static std::shared_ptr<KOVAAudioChatViewController> initWithCallInfo(
        const std::shared_ptr<NetCallChatInfo>& info);

    void userSpeaker();
    // Asks the peer to carry the call on in video; the call switches when the peer accepts.
    void switchToVideoMode();

  protected:
    void didSetUpNewCall() override;
    void loadOwnControls() override;
    void showOwnControls(bool inCall) override;
    void onControlOfThisCall(int control) override;
    std::string localRecordingTip() const override { return "仅录制你说话的内容"; }

  private:
    // The peer asks to switch to video: the user accepts or refuses.
    void onResponseVideoMode();
    // The call goes on in a video screen, in this one's place.
    void videoCallingInterface();

    std::shared_ptr<ui::Button> speakerBtn_;
    std::shared_ptr<ui::Button> switchVideoBtn_;
};

}  // namespace parlivo
