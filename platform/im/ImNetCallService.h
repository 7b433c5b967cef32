#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/core/Data.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImDeliveryThread.h"
#include "platform/im/ImError.h"
#include "platform/im/ImNetCallObserver.h"
#include "platform/im/ImObserverList.h"
#include "platform/im/ImVideoFrame.h"

namespace parlivo {

enum ImNetCallType : int {
    ImNetCallTypeAudio = 1,
    ImNetCallTypeVideo = 2,
};

// Control signals of a call; 9 answers the caller that the callee is busy.
enum ImNetCallControlType : int {
    ImNetCallControlTypeBusyLine = 9,
};

// What a call is placed or answered with. Only the extension text reaches the peer; the rest
// is what the push and the server would use, kept in the call log.
struct ImNetCallOption {
    std::string extendMessage{};
    int preferredVideoQuality = 0;
    std::string apnsContent{};
    std::string apnsSound{};
    bool serverRecordAudio = false;
    bool serverRecordVideo = false;
};

using ImNetCallStartCompletion =
    std::function<void(const std::optional<ImError>& error, std::uint64_t callId)>;

// Audio and video calls between accounts, in process: a call reaches the signed-in devices of
// each callee; once one of them answers, the call is between the placing device and that one,
// and the callee's other devices hear that it was answered elsewhere. Signals, the answer, the
// call's states and hang-ups go to the devices in the call, on the main loop, the start
// completion always before any signal of its call. No sound flows; pictures do: a device's
// camera (captureFrame, for tests) reaches the peer's device on a frame thread of its own.
class ImNetCallService : public ImClientService, public std::enable_shared_from_this<ImNetCallService> {
  public:
    ~ImNetCallService();

    void start(const std::vector<std::string>& callees, int type, const ImNetCallOption& option,
               ImNetCallStartCompletion completion);
    // Answers a call ringing on this device; `completion` may be none. A call answered already
    // (here or on another device) or ended answers kImErrorRequestGone.
    void response(std::uint64_t callId, bool accept, const ImNetCallOption& option, ImCompletion completion);
    void control(std::uint64_t callId, int control);
    void hangup(std::uint64_t callId);
    // The call this device started or was called in; 0 for none.
    std::uint64_t currentCallId() const;

    // What this device does in its call; each holds until changed, across calls.
    void setMute(bool mute);
    bool isMute() const;
    void setSpeaker(bool useSpeaker);
    bool isSpeaker() const;
    void setCameraDisable(bool disable);
    bool isCameraDisabled() const;
    // 0 the front camera, 1 the back one.
    void switchCamera(int camera);
    int camera() const;
    // Carries audio only (1) or video too (2) from now on; a video call's camera preview is
    // made when it is first needed.
    void switchType(int type);
    int callType() const;
    // This device's camera preview in a video call; none before it is ready or after the call.
    std::shared_ptr<ui::Layer> localPreviewLayer() const;

    // The quality of the connection, 0 (best) to 3; tests and the device set it, and a device
    // in a call hears it as onCallNetStatus.
    int netStatus() const;
    void setNetStatus(int status);

    // Records the call into the file at `fileUrl` (a path); false when no call is connected, a
    // recording runs already, the file cannot be made or the service refuses. The notices
    // follow on the main loop: onLocalRecordStarted, and onLocalRecordStopped when it stops
    // (also when the call ends) or onLocalRecordError.
    bool startLocalRecording(const std::string& fileUrl, std::uint32_t videoBitrate);
    // False when nothing records or the service refuses.
    bool stopLocalRecording();
    // For tests: the recording of `callId` (none: the running one's call) fails with `code`;
    // a running recording of that call ends.
    void failLocalRecording(int code, std::optional<std::uint64_t> callId = std::nullopt);

    // For tests, in place of the camera: the picture goes to the peer's device when this device
    // is connected in a video call with its camera on; false when it was not sent.
    bool captureFrame(const ImVideoFrame& frame);
    // For tests: the connection of this device's call drops; both sides hear state 1.
    void dropConnection();

    void addObserver(std::weak_ptr<ImNetCallObserver> observer);
    void removeObserver(const ImNetCallObserver* observer);

    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;

    struct Recording {
        std::uint64_t callId = 0;
        std::string path;
    };

    explicit ImNetCallService(std::shared_ptr<ImServiceDoor> door);
    std::string currentAccount() const;
    bool isInCall(std::uint64_t callId) const;
    // This device leaves the call: not connected, no preview, a recording of it stopped.
    void leaveCall(std::uint64_t callId);
    void connect(std::uint64_t callId);
    // What the service tells this device of its calls: one rings (a device in a call keeps its
    // own), another device of the account answered it, the callee answered, a control signal,
    // the peer hung up, the connection dropped, a picture of the peer's camera (on the frame
    // thread).
    void ring(std::uint64_t callId, const std::string& caller, int type, const std::string& extendMessage);
    void answeredElsewhere(std::uint64_t callId, bool accepted);
    void answered(std::uint64_t callId, const std::string& callee, bool accepted);
    void controlled(std::uint64_t callId, const std::string& from, int control);
    void hungUp(std::uint64_t callId, const std::string& by);
    void dropped(std::uint64_t callId);
    void receiveFrame(const ImVideoFrame& frame, const std::string& from);
    void makePreviewIfNeeded();
    // Ends the running recording; the stopped notice follows.
    void finishRecording();

    CallLog callLog_{"ImNetCallService"};
    ImObserverList<ImNetCallObserver> observers_;
    mutable std::mutex mutex_;
    std::uint64_t currentCallId_ = 0;
    bool connected_ = false;
    int callType_ = ImNetCallTypeAudio;
    bool mute_ = false;
    bool speaker_ = false;
    bool cameraDisabled_ = false;
    int camera_ = 0;
    int netStatus_ = 0;
    std::shared_ptr<ui::Layer> previewLayer_;
    std::optional<Recording> recording_;
    // Last, so that it is joined while the members above still live.
    ImDeliveryThread frames_{"ImNetCallService frames"};
};

}  // namespace parlivo
