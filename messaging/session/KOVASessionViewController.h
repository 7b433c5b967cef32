#pragma once

#include <map>
#include <memory>
#include <string>

#include "foundation/WithScreenRequests.h"
#include "messaging/chat/KOVASessionConfig.h"
#include "messaging/chat/KOVATimerHolder.h"
#include "messaging/viewers/KOVALocationViewControllerDelegate.h"
#include "platform/chatkit/ChatKitSessionView.h"
#include "platform/im/ImSession.h"
#include "platform/im/ImSystemNotificationObserver.h"
#include "platform/ui/ImagePickerController.h"

namespace parlivo {

class KOVACustomSysNotificationSender;
class KOVAFPSLabel;

// The chat screen of one conversation (with another user, with one's own account, or a team):
// the kit's chat with the application's title and typing notices, the bar buttons to the cards
// and the history, the "more" panel's actions (album, camera, location, burn-after-reading) and
// what a tap on a message opens.
class KOVASessionViewController : public WithScreenRequests<ChatKitSessionView>,
                                  public ui::ImagePickerControllerDelegate,
                                  public KOVALocationViewControllerDelegate,
                                  public ImSystemNotificationObserver,
                                  public KOVATimerHolderDelegate {
  public:
    using InputAction = void (KOVASessionViewController::*)();
    using CellAction = void (KOVASessionViewController::*)(const std::shared_ptr<ImMessage>& message);

    // What a picked image is sent as.
    enum Mode : unsigned { ModeImage = 0, ModeSnapchat = 1 };

    explicit KOVASessionViewController(const ImSession& session) : WithScreenRequests(session) {}
    static std::shared_ptr<KOVASessionViewController> initWithSession(const ImSession& session) {
        return std::make_shared<KOVASessionViewController>(session);
    }
    ~KOVASessionViewController() override;

    // The "more" panel's tag -> action, every chat screen's one table; tags 3 to 6, 8 and 9 have
    // actions that no panel item offers.
    static const std::map<int, InputAction>& inputActions();
    // A tapped message's type -> action; an audio message has none here (its cell plays it).
    static const std::map<int, CellAction>& cellActions();

    // No typing notices shown or listened for; set before the view loads.
    bool disableCommandTyping() const { return disableCommandTyping_; }
    void setDisableCommandTyping(bool disable) { disableCommandTyping_ = disable; }
    const std::shared_ptr<KOVACustomSysNotificationSender>& notificaionSender() const {
        return notificaionSender_;
    }
    unsigned mode() const { return mode_; }
    const std::shared_ptr<ui::View>& currentSingleSnapView() const { return currentSingleSnapView_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Chat kit hooks.
    std::shared_ptr<ChatKitSessionConfig> sessionConfig() override;
    // "我的电脑" for the chat with one's own account.
    std::string sessionTitle() override;
    bool onTapMediaItem(const ChatKitMediaItem& item) override;
    void onTextChanged(const std::string& text) override;
    void onSelectChartlet_catalog(const std::string& chartletId, const std::string& catalog) override;
    void onRecordFailed(const ImError& error) override;
    // Longer than one second, read from the file.
    bool recordFileCanBeSend(const std::string& filepath) override;
    void showRecordFileNotSendReason() override;
    bool onTapCell(const ChatKitEvent& event) override;
    bool onTapAvatar(const std::string& userId) override;
    // A message this device could not keep stays in the chat, failed, to be sent again; the
    // first of them says so in a toast.
    void sendMessage_didCompleteWithError(const std::shared_ptr<ImMessage>& message,
                                          const std::optional<ImError>& error) override;
    // No rotation while a burn-after-reading picture is shown.
    bool shouldAutorotate() const override { return currentSingleSnapView_ == nullptr; }

    // The peer's typing notices.
    void onReceiveCustomSystemNotification(const ImCustomSystemNotification& notification) override;
    // Typing is over: the title again.
    void onKOVATimerFired(KOVATimerHolder& holder) override;
    void onSendLocation(const std::shared_ptr<KOVALocationPoint>& locationPoint) override;
    void imagePickerController_didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                             const ui::PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

    // The bar buttons' actions.
    void enterTeamCard();
    void onTouchUpInfoBtn();
    void enterHistory();

    // The "more" panel's actions.
    void mediaPicturePressed();
    void mediaShootPressed();
    void mediaLocationPressed();
    void mediaJankenponPressed();
    void mediaVideoChatPressed();
    void mediaAudioChatPressed();
    void mediaFileTransPressed();
    void mediaSnapchatPressed();
    void mediaWhiteBoardPressed();
    void mediaTipPressed();

    // The message taps' actions.
    void showImage(const std::shared_ptr<ImMessage>& message);
    void showVideo(const std::shared_ptr<ImMessage>& message);
    void showLocation(const std::shared_ptr<ImMessage>& message);
    void showFile(const std::shared_ptr<ImMessage>& message);
    void showCustom(const std::shared_ptr<ImMessage>& message);

    void sendSnapchatMessage(const ui::ImagePtr& image);
    // Whether a call may start: a network, and a peer other than oneself (a toast for each
    // that fails).
    bool checkCondition();
    // The long-press menu's audio-to-text, which the menu does not offer.
    void audio2Text();

  private:
    void setUpNav();
    void setUpTypingNotices();
    void initImagePicker();
    // The picker set to the camera, or an alert why not.
    bool initCamera();
    void presentImagePicker();
    void pushAnimated(const std::shared_ptr<ui::ViewController>& screen);
    void toast(const std::string& text, double seconds);
    void openSnapPicture(const ChatKitEvent& event);
    void closeSnapPicture(const ChatKitEvent& event);
    // Fetches the file a viewer shows when this device does not have it, then redraws the row.
    void fetchMissingFile(const std::shared_ptr<ImMessage>& message, const std::string& url,
                          const std::string& path);
    // A call screen, pushed as a call comes in from the top.
    void clearLocalHistory();
    // The movie exported as MPEG-4, then sent as a video message; "发送失败" when the export
    // does not complete.
    void sendPickedMovie(const std::string& movieURL);

    bool disableCommandTyping_ = false;
    std::shared_ptr<KOVACustomSysNotificationSender> notificaionSender_;
    std::shared_ptr<KOVASessionConfig> sessionConfig_;
    std::shared_ptr<ui::ImagePickerController> imagePicker_;
    unsigned mode_ = ModeImage;
    std::shared_ptr<KOVATimerHolder> titleTimer_;
    std::shared_ptr<ui::View> currentSingleSnapView_;
    std::shared_ptr<KOVAFPSLabel> fpsLabel_;
    bool toldNotKept_ = false;
};

}  // namespace parlivo
