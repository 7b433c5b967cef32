// The chat screen's actions: the "more" panel's items (those offered and those no item offers),
// the picked pictures and movies, and what a tap on a message opens.
#include <filesystem>
#include <random>

#include "messaging/cells/KOVASessionSnapchatContentView.h"
#include "messaging/chat/KOVASessionMsgConverter.h"
#include "messaging/chat/KOVASessionUtil.h"
#include "messaging/config/KOVABundleSetting.h"
#include "messaging/custom/KOVAJanKenPonAttachment.h"
#include "messaging/custom/KOVALocationPoint.h"
#include "messaging/custom/KOVASnapchatAttachment.h"
#include "messaging/routes/MessagingRoutes.h"
#include "messaging/session/KOVASessionViewController.h"
#include "messaging/util/KOVAFileLocationHelper.h"
#include "messaging/viewers/KOVAGalleryItem.h"
#include "messaging/views/UIActionSheetKOVABlock.h"
#include "messaging/views/UIAlertViewKOVABlock.h"
#include "messaging/views/UIViewKOVAPresent.h"
#include "platform/chatkit/ChatKitEvent.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImMessageObject.h"
#include "platform/im/ImResourceService.h"
#include "platform/im/ImRtsService.h"
#include "platform/media/AssetExportSession.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace parlivo {

namespace {

using PickerSource = ui::ImagePickerController::SourceType;
using CameraStatus = ui::ImagePickerController::CameraAuthorizationStatus;

// Button titles of the sheet in mediaSnapchatPressed. The handler there tells the buttons apart by
// position, not by these texts.
const char* const kSnapSheetCamera = "拍照";
const char* const kSnapSheetLibrary = "从相册中选取";

// Narrows the payload of a message to one type. A payload of another type, or none, gives null, so
// callers test the pointer rather than rely on messageType() alone.
template <class Object>
std::shared_ptr<Object> sessionObjectOf(const ImMessage& message) {
    return std::dynamic_pointer_cast<Object>(message.messageObject);
}

// Two casts must both succeed: the payload has to be a custom object and its attachment a
// KOVASnapchatAttachment. Every other message gives null, which callers read as not a snap.
std::shared_ptr<KOVASnapchatAttachment> snapchatOf(const ImMessage& message) {
    const auto custom = sessionObjectOf<ImCustomObject>(message);
    return custom ? std::dynamic_pointer_cast<KOVASnapchatAttachment>(custom->attachment) : nullptr;
}

}  // namespace

// Maps an item number to the method that carries it out. The table is built on the first call and
// shared by all controllers, so it holds unbound member pointers that a caller applies to its own
// object.
const std::map<int, KOVASessionViewController::InputAction>& KOVASessionViewController::inputActions() {
    static const std::map<int, InputAction> actions{
        {0, &KOVASessionViewController::mediaPicturePressed},
        {1, &KOVASessionViewController::mediaShootPressed},
        {2, &KOVASessionViewController::mediaLocationPressed},
        {3, &KOVASessionViewController::mediaJankenponPressed},
        {4, &KOVASessionViewController::mediaVideoChatPressed},
        {5, &KOVASessionViewController::mediaAudioChatPressed},
        {6, &KOVASessionViewController::mediaFileTransPressed},
        {7, &KOVASessionViewController::mediaSnapchatPressed},
        {8, &KOVASessionViewController::mediaWhiteBoardPressed},
        {9, &KOVASessionViewController::mediaTipPressed},
    };
    return actions;
}

// Maps a message type to what a tap on its content opens. Audio is listed with a null action, so a
// caller has to test the pointer as well as the lookup; onTapCell does both.
const std::map<int, KOVASessionViewController::CellAction>& KOVASessionViewController::cellActions() {
    static const std::map<int, CellAction> actions{
        {kImMessageTypeImage, &KOVASessionViewController::showImage},
        {kImMessageTypeAudio, nullptr},
        {kImMessageTypeVideo, &KOVASessionViewController::showVideo},
        {kImMessageTypeLocation, &KOVASessionViewController::showLocation},
        {kImMessageTypeFile, &KOVASessionViewController::showFile},
        {kImMessageTypeCustom, &KOVASessionViewController::showCustom},
    };
    return actions;
}

// Makes the picker on first use and keeps it for later ones. Source, media types and mode_
// therefore survive from the previous use, and each opener has to set them again before
// presenting. The controller must already be owned by a shared_ptr, since shared_from_this()
// throws otherwise.
void KOVASessionViewController::initImagePicker() {
    if (!imagePicker_) {
        imagePicker_ = std::make_shared<ui::ImagePickerController>();
        imagePicker_->setDelegate(
            std::dynamic_pointer_cast<ui::ImagePickerControllerDelegate>(shared_from_this()));
    }
}

void KOVASessionViewController::presentImagePicker() {
    presentViewController_animated_completion(imagePicker_, true);
}

void KOVASessionViewController::mediaPicturePressed() {
    initImagePicker();
    imagePicker_->setSourceType(PickerSource::PhotoLibrary);
    imagePicker_->setMediaTypes({ui::kUTTypeImage});
    // The picker's callback reads mode_ to decide how to send the picture. Without this line, a
    // ModeSnapchat left by an earlier pick would send an ordinary picture as a snap.
    mode_ = ModeImage;
    presentImagePicker();
}

// Readies the shared picker for the camera, or explains in an alert why it can't and returns
// false. Only Restricted and Denied count as refusals; a status that is still undecided passes.
bool KOVASessionViewController::initCamera() {
    // Stays null while the camera is usable. The device test comes first, so a device without a
    // camera reports that and not a permission problem.
    const char* problem = nullptr;
    if (!ui::ImagePickerController::isSourceTypeAvailable(PickerSource::Camera)) {
        problem = "检测不到相机设备";
    } else if (const auto status = ui::ImagePickerController::cameraAuthorizationStatus();
               status == CameraStatus::Restricted || status == CameraStatus::Denied) {
        problem = "相机权限受限";
    }
    if (problem != nullptr) {
        ui::AlertView::create("", problem, {}, "确定")->show();
        return false;
    }
    initImagePicker();
    imagePicker_->setSourceType(PickerSource::Camera);
    // Movies are allowed next to stills, so the result callback must look at the media type before
    // it looks for an image.
    imagePicker_->setMediaTypes({ui::kUTTypeMovie, ui::kUTTypeImage});
    return true;
}

void KOVASessionViewController::mediaShootPressed() {
    if (!initCamera()) {
        return;
    }
    // Set after initCamera, which has made the camera the picker's source. The camera starts on
    // stills, but a movie may still come back, and that is sent as a movie whatever mode_ says.
    imagePicker_->setCameraCaptureMode(ui::ImagePickerController::CameraCaptureMode::Photo);
    mode_ = ModeImage;
    presentImagePicker();
}

// Sends nothing itself. The controller goes along as the delegate, and the chosen place comes back
// through onSendLocation.
void KOVASessionViewController::mediaLocationPressed() {
    messagingRoutes().choosePlace(
        *this, std::dynamic_pointer_cast<KOVALocationViewControllerDelegate>(shared_from_this()));
}

// The point is dereferenced at once, so it must not be null.
void KOVASessionViewController::onSendLocation(const std::shared_ptr<KOVALocationPoint>& locationPoint) {
    sendMessage(KOVASessionMsgConverter::msgWithLocation(*locationPoint));
}

// Asks for the source first and opens the picker from the sheet's handler. Which source a button
// means depends on whether the camera button was added.
void KOVASessionViewController::mediaSnapchatPressed() {
    initImagePicker();
    // Read once and captured, so that the handler numbers the buttons just as the sheet was built,
    // even if availability changes while it is open.
    const bool camera = ui::ImagePickerController::isSourceTypeAvailable(PickerSource::Camera);
    std::vector<std::string> buttons;
    if (camera) {
        buttons.emplace_back(kSnapSheetCamera);
    }
    buttons.emplace_back(kSnapSheetLibrary);
    const auto sheet = ui::ActionSheet::create("请选择", {}, "取消", std::nullopt, buttons);
    // The handler uses a bare this, so it is tied to the controller's weak pointer and doesn't
    // keep the screen alive.
    UIActionSheetKOVABlock::showInView_completionHandler(
        sheet, view(), weakCallback(weak_from_this(), [this, camera](int index) {
            // With a camera, index 0 is the camera and 1 the library. Without one, index 0 is the
            // library and 1 falls through to the return. Other indexes, such as the cancel
            // button's, leave the picker and mode_ untouched.
            if (index == 0) {
                imagePicker_->setSourceType(camera ? PickerSource::Camera : PickerSource::PhotoLibrary);
            } else if (index == 1 && camera) {
                imagePicker_->setSourceType(PickerSource::PhotoLibrary);
            } else {
                return;
            }
            // Stills only, because a snap attachment is filled from an image and a movie would
            // take the other path in the result callback.
            imagePicker_->setMediaTypes({ui::kUTTypeImage});
            // Set only once a source is chosen, so a cancelled sheet doesn't change how the next
            // picture is sent.
            mode_ = ModeSnapchat;
            presentImagePicker();
        }));
}

// Receives the result of all three openers. The media type is judged first, then mode_, which only
// separates a snap from an ordinary picture.
void KOVASessionViewController::imagePickerController_didFinishPickingMediaWithInfo(
    ui::ImagePickerController& picker, const ui::PickedMediaInfo& info) {
    picker.dismissViewControllerAnimated_completion(true);
    if (info.mediaType == ui::kUTTypeMovie) {
        // Only the camera offers movies; the export goes on without the picker.
        sendPickedMovie(info.mediaURL);
        return;
    }
    // A result with neither a movie nor an image ends here with nothing sent.
    if (!info.originalImage) {
        return;
    }
    if (mode_ == ModeSnapchat) {
        sendSnapchatMessage(info.originalImage);
    } else {
        sendMessage(KOVASessionMsgConverter::msgWithImage(info.originalImage));
    }
}

void KOVASessionViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimated_completion(true);
}

void KOVASessionViewController::sendSnapchatMessage(const ui::ImagePtr& image) {
    auto attachment = std::make_shared<KOVASnapchatAttachment>();
    // Filled before the message is built from it, so that the converter sees an attachment that
    // already has its picture.
    attachment->setImage(image);
    sendMessage(KOVASessionMsgConverter::msgWithSnapchatAttachment(attachment));
}

// Exports the movie to a freshly named mp4 file and sends it when the export ends. Nothing is sent
// before that, and any status other than Completed shows the failure toast instead.
void KOVASessionViewController::sendPickedMovie(const std::string& movieURL) {
    const auto output =
        KOVAFileLocationHelper::filepathForVideo(KOVAFileLocationHelper::genFilenameWithExt("mp4"));
    // There are two layers of callback: the outer one takes the export session and reduces it to a
    // flag and a path, and the inner one, made by requests(), does the work on the screen. The
    // path sent is the one the session reports, not the local output.
    KOVASessionUtil::sessionWithInputURL_outputURL_blockHandler(
        movieURL, output, [done = requests().callback([this](bool completed, const std::string& path) {
            if (completed) {
                sendMessage(KOVASessionMsgConverter::msgWithVideo(path));
            } else {
                toast("发送失败", 2.0);
            }
        })](const std::shared_ptr<AssetExportSession>& session) {
            done(session->status() == AssetExportSession::Status::Completed, session->outputURL());
        });
}

// Returns true when the event is dealt with here and false to leave it to others. A content tap
// with no message matches no branch and ends in false.
bool KOVASessionViewController::onTapCell(const ChatKitEvent& event) {
    const auto message = event.messageModel ? event.messageModel->message : nullptr;
    if (event.eventName == ChatKitEventNameTapContent && message) {
        const auto& actions = cellActions();
        const auto found = actions.find(message->messageType());
        // A type that is missing from the table and one with a null action are treated alike: the
        // tap does nothing but still counts as handled. Calling through a null member pointer
        // would be undefined behaviour.
        if (found != actions.end() && found->second != nullptr) {
            (this->*found->second)(message);
        }
        return true;
    }
    if (event.eventName == ChatKitEventNameTapLabelLink) {
        // The pointer form of any_cast gives null for data of another type instead of throwing.
        // The toast then shows its prefix alone.
        const auto* link = std::any_cast<std::string>(&event.data);
        toast("tap link : " + (link ? *link : std::string()), 2.0);
        return true;
    }
    if (event.eventName == ZYNDemoEventNameOpenSnapPicture) {
        openSnapPicture(event);
        return true;
    }
    if (event.eventName == ZYNDemoEventNameCloseSnapPicture) {
        closeSnapPicture(event);
        return true;
    }
    return false;
}

// Shows the picture only for a snap that has not been fired and only when the event carries the
// view to show it from. The returned view is kept until closeSnapPicture drops it.
void KOVASessionViewController::openSnapPicture(const ChatKitEvent& event) {
    const auto& message = event.messageModel->message;
    const auto snap = message ? snapchatOf(*message) : nullptr;
    const auto* contentView = std::any_cast<std::shared_ptr<ui::View>>(&event.data);
    if (snap && !snap->isFired() && contentView) {
        currentSingleSnapView_ = messagingRoutes().showSnapPicture(*message, *contentView);
    }
}

// Ends the viewing of a snap: dismisses the picture, marks the snap as fired, removes or updates
// the message and deletes the picture's file.
void KOVASessionViewController::closeSnapPicture(const ChatKitEvent& event) {
    // Dismissal comes before the message checks, so the picture leaves the screen even when the
    // snap turns out to be fired already.
    if (const auto* contentView = std::any_cast<std::shared_ptr<ui::View>>(&event.data)) {
        UIViewKOVAPresent::dismissPresentedView_complete(*contentView, true, nullptr);
    }
    const auto& message = event.messageModel->message;
    const auto snap = message ? snapchatOf(*message) : nullptr;
    // The fired flag makes the rest run once: a second close of the same snap stops here and
    // neither deletes nor updates again.
    if (!snap || snap->isFired()) {
        return;
    }
    // Set before the message is stored and redrawn below, so that both see the snap as fired.
    snap->setIsFired(true);
    // The setting decides whether the message disappears or stays in its fired state. In each case
    // the stored message and the row on screen are changed together.
    if (KOVABundleSetting::sharedConfig()->autoRemoveSnapMessage()) {
        client()->conversationService()->deleteMessage(message);
        uiDeleteMessage(message);
    } else {
        client()->conversationService()->updateMessage(message, session());
        uiUpdateMessage(message);
    }
    // Only a file the attachment's own name leads to: a peer's md5 names nothing else.
    if (const auto path = snap->filepath(); !path.empty()) {
        // With an error code, remove reports a failure through it instead of throwing, so a file
        // that is already gone or locked doesn't interrupt the close.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    currentSingleSnapView_.reset();
}

// Fetches a file that is not on disk yet and redraws the message's row when it arrives. A failed
// download leaves the row as it is.
void KOVASessionViewController::fetchMissingFile(const std::shared_ptr<ImMessage>& message,
                                                 const std::string& url, const std::string& path) {
    std::error_code error;
    // With an error code, exists returns false when the path can't be examined, so such a path
    // counts as missing and the download is tried.
    if (url.empty() || path.empty() || std::filesystem::exists(path, error)) {
        return;
    }
    client()->resourceService()->download(
        url, path, nullptr, requests().callback([this, message](const std::optional<ImError>& failed) {
            // An empty optional means success.
            if (!failed) {
                uiUpdateMessage(message);
            }
        }));
}

void KOVASessionViewController::showImage(const std::shared_ptr<ImMessage>& message) {
    if (const auto image = sessionObjectOf<ImImageObject>(*message)) {
        // The viewer opens without waiting for the file. It is given the path and the URL, and
        // fetchMissingFile then fills that same path if nothing is there.
        messagingRoutes().openPicture(*this, {image->path, image->url, image->displayName});
        fetchMissingFile(message, image->url, image->path);
    }
}

void KOVASessionViewController::showVideo(const std::shared_ptr<ImMessage>& message) {
    if (const auto video = sessionObjectOf<ImVideoObject>(*message)) {
        messagingRoutes().openVideo(*this, video);
    }
}

void KOVASessionViewController::showLocation(const std::shared_ptr<ImMessage>& message) {
    if (const auto location = sessionObjectOf<ImLocationObject>(*message)) {
        messagingRoutes().openPlace(*this, std::make_shared<KOVALocationPoint>(*location));
    }
}

void KOVASessionViewController::showFile(const std::shared_ptr<ImMessage>& message) {
    if (const auto file = sessionObjectOf<ImFileObject>(*message)) {
        messagingRoutes().openFile(*this, file);
    }
}

// Deliberately empty in effect: a content tap on a custom message is consumed and opens nothing.
// Snaps are opened and closed through their own events in onTapCell.
void KOVASessionViewController::showCustom(const std::shared_ptr<ImMessage>&) {}

void KOVASessionViewController::mediaJankenponPressed() {
    // Seeded once and shared by all chat screens, so successive throws continue one sequence
    // instead of reseeding each time.
    static std::mt19937 generator{std::random_device{}()};
    auto attachment = std::make_shared<KOVAJanKenPonAttachment>();
    // Both bounds are included, so the value is 1, 2 or 3 with equal chance.
    attachment->value = std::uniform_int_distribution<int>(1, 3)(generator);
    sendMessage(KOVASessionMsgConverter::msgWithJenKenPon(attachment));
}

// Tells whether a call may start. Both tests run even when the first fails, so a user who is
// offline in a chat with their own account gets two toasts.
bool KOVASessionViewController::checkCondition() {
    bool result = true;
    if (!ReachabilityMonitor::shared().isReachable()) {
        toast("请检查网络", 2.0);
        result = false;
    }
    if (session().sessionId == client()->loginService()->currentAccount()) {
        toast("不能和自己通话哦", 2.0);
        result = false;
    }
    return result;
}

void KOVASessionViewController::mediaVideoChatPressed() {
    if (checkCondition()) {
        messagingRoutes().startCall(*this, session().sessionId, CallKind::Video);
    }
}

void KOVASessionViewController::mediaAudioChatPressed() {
    if (checkCondition()) {
        messagingRoutes().startCall(*this, session().sessionId, CallKind::Audio);
    }
}

void KOVASessionViewController::mediaFileTransPressed() {
    messagingRoutes().chooseFile(
        *this, weakCallback(weak_from_this(), [this](const std::variant<std::string, Data>& file,
                                                     const std::string& extension) {
            // The chosen file comes either as a path or as bytes. The extension is passed on only
            // with the bytes, which carry no file name of their own.
            if (const auto* path = std::get_if<std::string>(&file)) {
                sendMessage(KOVASessionMsgConverter::msgWithFilePath(*path));
            } else {
                sendMessage(
                    KOVASessionMsgConverter::msgWithFileData_extension(std::get<Data>(file), extension));
            }
        }));
}

// The two service types are combined as bit flags, so one session is asked for both data and
// audio.
void KOVASessionViewController::mediaWhiteBoardPressed() {
    messagingRoutes().startWhiteboard(*this, session().sessionId,
                                      ImRtsServiceTypeData | ImRtsServiceTypeAudio, "白板演示");
}

void KOVASessionViewController::mediaTipPressed() {
    const auto alert = ui::AlertView::create("", "输入提醒", {}, "取消", {"确定"});
    // The style comes before textFieldAtIndex below, because the text field belongs to the input
    // style.
    alert->setAlertViewStyle(ui::AlertView::Style::PlainTextInput);
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(
        alert, weakCallback(weak_from_this(), [this, field = alert->textFieldAtIndex(0)](int index) {
            // Index 1 is the confirm button, the only one besides cancel. The field is captured
            // and read now, so the text is what stood there when the button was pressed.
            if (index == 1) {
                sendMessage(KOVASessionMsgConverter::msgWithTip(field->text()));
            }
        }));
}

// Works on the message the menu was opened for and does nothing when there is none. The callback
// holds that message itself, so the right row is redrawn even if the menu has moved on to another.
void KOVASessionViewController::audio2Text() {
    const auto message = messageForMenu();
    if (!message) {
        return;
    }
    messagingRoutes().openAudioText(
        *this, message, weakCallback(weak_from_this(), [this, message] { uiUpdateMessage(message); }));
}

}  // namespace parlivo
