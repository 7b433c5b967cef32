// The call screens' local recording: the record button, the peer told by signals 13 and 14,
// the finished file copied to the album, and the low-space watch while it runs.
#include <utility>

#include <spdlog/spdlog.h>

#include "messaging/calls/KOVANetChatViewController.h"
#include "platform/core/DiskSpace.h"
#include "platform/core/Sandbox.h"
#include "platform/core/Text.h"
#include "platform/im/ImClient.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace parlivo {

namespace {

// These two travel over the same control channel as the ringing signal 12, so the values must stay
// distinct from it and equal on both ends of the call.
constexpr int kNetChatRecordingStartedSignal = 13;
constexpr int kNetChatRecordingStoppedSignal = 14;
constexpr int kNetChatRecordingStorageFull = 25;
// Equals 10,485,760 bytes; the warning shows only strictly below this.
constexpr std::uint64_t kNetChatRecordingLowSpaceBytes = 10 * 1024 * 1024;
// How long closing waits while a recording runs, which gives onLocalRecordStopped a chance to
// arrive while the screen is still there.
constexpr double kNetChatRecordingCloseSeconds = 2;
constexpr double kSavedToastSeconds = 3;

// An indicator: a red dot before its text, both rounded as the call screens draw them.
std::shared_ptr<ui::View> netChatRecordingIndicator(const ui::Rect& frame, const std::string& text) {
    auto indicator = ui::View::create(frame);
    indicator->layer().setCornerRadius(10);
    indicator->setBackgroundColor(ui::Color::colorWithWhite_alpha(0, 0.5));
    // The 8-point dot sits at y = 6 to be centred in a height of 20, and its radius of 4 makes it
    // a circle.
    auto redPoint = ui::View::create({8, 6, 8, 8});
    redPoint->layer().setCornerRadius(4);
    redPoint->setBackgroundColor(ui::Color::redColor());
    indicator->addSubview(redPoint);
    // The text starts 22 in, past the dot, and ends 4 before the right edge: a frame 100 wide
    // leaves 100 - 26 = 74 for the label.
    auto label = ui::Label::create({22, 0, frame.size.width - 26, frame.size.height});
    label->setText(text);
    indicator->addSubview(label);
    indicator->setHidden(true);
    return indicator;
}

// Codes without a text of their own come out as the bare number, so the toast still tells which
// error it was.
std::string netChatRecordingErrorReason(int code) {
    switch (code) {
        case 8:
            return "无录音权限";
        case 9:
            return "录音初始化失败";
        case 10:
            return "录音失效";
        case 11:
            return "播放初始化失败";
        default:
            return std::to_string(code);
    }
}

}  // namespace

// Must run before the first show(), which reaches these views through showLocalRecordControls.
// Both indicators have the same frame, so at most one of them may be visible at a time.
void KOVANetChatViewController::loadLocalRecordViews() {
    localRecordBtn_ = ui::Button::create({20, 520, 280, 44});
    localRecordBtn_->setTitle_forState("录制", ui::ControlStateNormal);
    localRecordBtn_->setTitle_forState("结束录制", ui::ControlStateSelected);
    localRecordBtn_->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { localRecord(); });
    localRecordBtn_->setHidden(true);
    localRecordingView_ = netChatRecordingIndicator({20, 40, 100, 20}, "录制中");
    lowMemoryView_ = netChatRecordingIndicator({20, 40, 100, 20}, "内存不足");
    for (const auto& recordingView :
         {std::static_pointer_cast<ui::View>(localRecordBtn_), localRecordingView_, lowMemoryView_}) {
        view()->addSubview(recordingView);
    }
}

// The file name comes from the call id alone: call 42 records to videochat_record_42.mp4 in the
// documents folder. The cast matches %llu on platforms where a 64-bit integer is unsigned long. A
// true result only means that the service took the request; onLocalRecordStarted reports the
// actual start.
bool KOVANetChatViewController::startLocalRecording() {
    const auto fileURL =
        Sandbox::current().documentsPath() + "/" +
        text::format("videochat_record_%llu.mp4", static_cast<unsigned long long>(callInfo_->callID));
    return callService()->startLocalRecording(fileURL, 0);
}

bool KOVANetChatViewController::stopLocalRecording() {
    return callService()->stopLocalRecording();
}

void KOVANetChatViewController::localRecord() {
    // The state changes only with the service's notices, never with the button.
    if (callInfo_->localRecording) {
        if (!stopLocalRecording()) {
            toast("无法结束录制", true, 3);
        }
        return;
    }
    toast(startLocalRecording() ? localRecordingTip() : "无法开始录制", true, 3);
}

// Also clears the low-space warning, so each start begins with the normal indicator until the next
// disk check says otherwise.
void KOVANetChatViewController::showLocalRecording(bool recording) {
    localRecordBtn_->setSelected(recording);
    localRecordingView_->setHidden(!recording);
    lowMemoryView_->setHidden(true);
}

// Outside the call both the button and the indicators are hidden. In the call the recording state
// is taken from callInfo_, so a recording already running is shown as such.
void KOVANetChatViewController::showLocalRecordControls(bool inCall) {
    localRecordBtn_->setHidden(!inCall);
    showLocalRecording(inCall && callInfo_->localRecording);
}

// Without a running recording, close runs before this returns; otherwise it runs two seconds
// later. Callers must therefore not rely on the screen being closed, or still open, right after
// the call.
void KOVANetChatViewController::closeAfterLocalRecording(std::function<void()> close) {
    if (callInfo_->localRecording) {
        requests().after(kNetChatRecordingCloseSeconds, std::move(close));
    } else {
        close();
    }
}

// Gets the controls that onControl did not handle itself, so other numbers arrive here too and are
// passed over.
void KOVANetChatViewController::onPeerRecordingSignal(int control) {
    if (control == kNetChatRecordingStartedSignal) {
        toast("对方开始了本地录制", true, 1);
    } else if (control == kNetChatRecordingStoppedSignal) {
        toast("对方结束了本地录制", true, 1);
    }
}

void KOVANetChatViewController::onLocalRecordStarted(std::uint64_t callId, const std::string& fileUrl) {
    (void)fileUrl;
    if (callId != callInfo_->callID) {
        return;
    }
    // Setting the flag is what makes the button stop instead of start, turns on the disk check and
    // delays closing.
    callInfo_->localRecording = true;
    callService()->control(callId, kNetChatRecordingStartedSignal);
    showLocalRecording(true);
}

void KOVANetChatViewController::onLocalRecordError(const ImError& error, std::uint64_t callId) {
    spdlog::error("Local record error {} ({})", error.message, error.code);
    // Running out of space is remembered whichever call it hit: the next saved recording says so.
    if (error.code == kNetChatRecordingStorageFull) {
        recordWillStopForLackSpace_ = true;
    }
    // From here on only this call's own recording is affected; an error of another call leaves the
    // indicator and the flag alone.
    if (callId != callInfo_->callID) {
        return;
    }
    toast("录制发生错误: " + netChatRecordingErrorReason(error.code), true);
    callInfo_->localRecording = false;
    showLocalRecording(false);
}

// After a hang-up this usually runs within the delay of closeAfterLocalRecording. The peer is told
// before the copy to the album starts, as the copy finishes later in its own callback.
void KOVANetChatViewController::onLocalRecordStopped(std::uint64_t callId, const std::string& fileUrl) {
    if (callId != callInfo_->callID) {
        return;
    }
    callInfo_->localRecording = false;
    callService()->control(callId, kNetChatRecordingStoppedSignal);
    saveToPhotosAlbum(fileUrl);
    showLocalRecording(false);
}

void KOVANetChatViewController::saveToPhotosAlbum(const std::string& fileURL) {
    if (fileURL.empty()) {
        return;
    }
    // The call screen has usually closed when the copy is done; the navigation stack's view
    // outlives it and tells the outcome.
    PhotoLibrary::shared().writeVideoAtPathToSavedPhotosAlbum(
        fileURL, requests().keepingScreen().callback(
                     [this, toast = requests().toastPlacedNow(ToastPlace::CentreOfStack, kSavedToastSeconds)](
                         const std::optional<PhotoLibraryError>& error) {
                         const std::string prefix =
                             recordWillStopForLackSpace_ ? "你的手机内存不足，录制已结束\n" : "录制已结束\n";
                         toast(error ? text::format("%s保存至系统相册失败:%d", prefix.c_str(), error->code)
                                     : prefix + "录制文件已保存至系统相册");
                     }));
}

// Runs once after the permission check and then with each firing of diskCheckTimer_. If the free
// size cannot be read, the indicators stay as they are.
void KOVANetChatViewController::checkFreeDiskSpace() {
    if (!callInfo_->localRecording) {
        return;
    }
    if (const auto free = DiskSpace::shared().freeSize(Sandbox::current().documentsPath())) {
        udpateLowSpaceWarning(*free < kNetChatRecordingLowSpaceBytes);
    }
}

// Swaps the two indicators, which share one place. The caller has already made sure that a
// recording is running; otherwise low == false would show the recording indicator without one.
void KOVANetChatViewController::udpateLowSpaceWarning(bool low) {
    lowMemoryView_->setHidden(!low);
    localRecordingView_->setHidden(low);
}

}  // namespace parlivo
