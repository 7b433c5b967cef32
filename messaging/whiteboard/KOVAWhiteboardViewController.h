#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/WithScreenRequests.h"
#include "messaging/chat/KOVATimerHolder.h"
#include "platform/im/ImRtsObserver.h"
#include "platform/im/ImRtsService.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"

namespace parlivo {

class ChatKitAvatarView;
class ImMessage;
class KOVAWhiteboardCmdStream;
class KOVAWhiteboardDrawView;

namespace ui {
class Button;
class Label;
}  // namespace ui

// The shared whiteboard of a real-time session with one peer. Without a session id the screen
// is the caller: it asks the peer when its view loads. Once the session's data service
// connects both boards show and the strokes travel as the command stream. Destroying it ends
// the session while `needTerminateRTS` is set.
class KOVAWhiteboardViewController : public WithScreenRequests<ui::ViewController>,
                                     public ImRtsObserver,
                                     public KOVATimerHolderDelegate {
  public:
    // `types` is the set of services asked for (ImRtsServiceType bits).
    static std::shared_ptr<KOVAWhiteboardViewController> initWithSessionID_peerID_types_info(
        std::optional<std::string> sessionID, std::string peerID, int types, std::string info);
    ~KOVAWhiteboardViewController() override;

    void viewDidLoad() override;
    // Each showing sets the status bar to the default style.
    void viewWillAppear(bool animated) override;

    const std::optional<std::string>& sessionID() const { return sessionID_; }
    const std::string& peerID() const { return peerID_; }
    int types() const { return types_; }
    const std::string& info() const { return info_; }
    bool isCaller() const { return isCaller_; }
    bool isMute() const { return isMute_; }
    bool useSpeaker() const { return useSpeaker_; }
    bool audioConnected() const { return audioConnected_; }
    bool needTerminateRTS() const { return needTerminateRTS_; }
    void setNeedTerminateRTS(bool need) { needTerminateRTS_ = need; }
    bool dismissed() const { return dismissed_; }

    // The boards, once the data service has connected.
    const std::shared_ptr<KOVAWhiteboardDrawView>& myDrawView() const { return myDrawView_; }
    const std::shared_ptr<KOVAWhiteboardDrawView>& peerDrawView() const { return peerDrawView_; }
    std::shared_ptr<KOVAWhiteboardCmdStream> cmdStream() const;

    // A point of the own board (its coordinates), type 1 to 3: sent and drawn.
    void onPointCollected_type(ui::Point point, int type);

    void onAcceptButtonPressed();
    void onRejectButtonPressed();
    void onCancelRequestButtonPressed();
    void onCloseButtonPressed();
    void onMuteButtonPressed();
    void onSpeakerButtonPressed();
    void onCancelButtonPressed();
    void onClearLinesButtonPressed();

    void touchesBegan_withEvent(const ui::Touch& touch) override;
    void touchesMoved_withEvent(const ui::Touch& touch) override;
    void touchesEnded_withEvent(const ui::Touch& touch) override;

    void onRtsResponse(const std::string& sessionId, const std::string& callee, bool accepted) override;
    void onRtsTerminate(const std::string& sessionId, const std::string& user) override;
    void onRtsResponsedByOther(const std::string& sessionId, bool accepted) override;
    void onRtsServiceStatus(const std::string& sessionId, int service, int status,
                            const std::optional<ImError>& error) override;
    void onRtsReceive(const std::string& sessionId, const Data& data, const std::string& sender,
                      int service) override;
    void onRtsControl(const std::string& control, const std::string& user,
                      const std::string& sessionId) override;

    void onKOVATimerFired(KOVATimerHolder& holder) override;

  private:
    void setUpInterface();
    void requestRTS();
    void responseRTS(bool accept);
    void termimateRTS();
    // Makes the stream of the session (the caller's once its request has returned the id).
    void makeCmdStream();
    bool isOwnSession(const std::string& sessionId) const;

    void switchToCallerView();
    void switchToCalleeView();
    void switchToWaitingConnectView();
    void switchToConnectedView();
    void showDrawView();
    void updateButton();

    void dismissAfter(double seconds);
    void dismiss();
    void makeToast(const std::string& text);
    void sendMessage(const std::shared_ptr<ImMessage>& message);
    // Hands a touch of the own board on as a point of the given type.
    void collectTouch(const ui::Touch& touch, int type);

    std::optional<std::string> sessionID_;
    std::string peerID_;
    int types_ = 0;
    std::string info_;
    bool isCaller_ = false;
    bool isMute_ = true;
    bool useSpeaker_ = true;
    bool audioConnected_ = false;
    bool dismissed_ = false;
    bool needTerminateRTS_ = true;
    std::shared_ptr<KOVATimerHolder> callerWaitingTimer_ = std::make_shared<KOVATimerHolder>();

    // Read by the receive thread as well: under its own lock.
    mutable std::mutex cmdStreamLock_;
    std::shared_ptr<KOVAWhiteboardCmdStream> cmdStream_;
    std::shared_ptr<KOVAWhiteboardDrawView> myDrawView_;
    std::shared_ptr<KOVAWhiteboardDrawView> peerDrawView_;

    std::weak_ptr<ui::View> headerView_;
    std::weak_ptr<ChatKitAvatarView> avatarImageView_;
    std::weak_ptr<ui::Label> nameTextLabel_;
    std::weak_ptr<ui::Label> hintTextLabel_;
    std::weak_ptr<ui::Button> acceptButton_;
    std::weak_ptr<ui::Button> rejectButton_;
    std::weak_ptr<ui::Button> cancelRequestButton_;
    std::weak_ptr<ui::Button> closeButton_;
    std::weak_ptr<ui::Label> closeLabel_;
    std::weak_ptr<ui::View> footerView_;
    std::weak_ptr<ui::Button> muteButton_;
    std::weak_ptr<ui::Button> speakerButton_;
    std::weak_ptr<ui::Button> cancelButton_;
    std::weak_ptr<ui::Button> clearButton_;
};

}  // namespace parlivo
