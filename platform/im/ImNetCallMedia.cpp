// What a device does in its call besides signalling: its microphone, loudspeaker and camera,
// the connection's quality, and the pictures that reach the peer.
#include "platform/im/ImNetCallService.h"
#include "platform/ui/Layer.h"

namespace parlivo {

// Like the other setters here, records the call before taking mutex_, so the lock is not held
// while logging.
void ImNetCallService::setMute(bool mute) {
    callLog_.record("setMute", {mute ? "yes" : "no"});
    std::lock_guard lock(mutex_);
    mute_ = mute;
}

bool ImNetCallService::isMute() const {
    std::lock_guard lock(mutex_);
    return mute_;
}

void ImNetCallService::setSpeaker(bool useSpeaker) {
    callLog_.record("setSpeaker", {useSpeaker ? "yes" : "no"});
    std::lock_guard lock(mutex_);
    speaker_ = useSpeaker;
}

bool ImNetCallService::isSpeaker() const {
    std::lock_guard lock(mutex_);
    return speaker_;
}

void ImNetCallService::setCameraDisable(bool disable) {
    callLog_.record("setCameraDisable", {disable ? "yes" : "no"});
    std::lock_guard lock(mutex_);
    cameraDisabled_ = disable;
}

bool ImNetCallService::isCameraDisabled() const {
    std::lock_guard lock(mutex_);
    return cameraDisabled_;
}

void ImNetCallService::switchCamera(int camera) {
    callLog_.record("switchCamera", {std::to_string(camera)});
    std::lock_guard lock(mutex_);
    camera_ = camera;
}

int ImNetCallService::camera() const {
    std::lock_guard lock(mutex_);
    return camera_;
}

void ImNetCallService::switchType(int type) {
    callLog_.record("switchType", {std::to_string(type)});
    // Decided under the lock but acted on after it, because makePreviewIfNeeded takes mutex_
    // itself.
    bool needsPreview = false;
    {
        std::lock_guard lock(mutex_);
        callType_ = type;
        needsPreview = type == ImNetCallTypeVideo && connected_;
    }
    if (needsPreview) {
        makePreviewIfNeeded();
    }
}

int ImNetCallService::callType() const {
    std::lock_guard lock(mutex_);
    return callType_;
}

// None until makePreviewIfNeeded has made the layer.
std::shared_ptr<ui::Layer> ImNetCallService::localPreviewLayer() const {
    std::lock_guard lock(mutex_);
    return previewLayer_;
}

void ImNetCallService::makePreviewIfNeeded() {
    std::shared_ptr<ui::Layer> layer;
    {
        // Test and assignment share one lock, so two threads cannot both make a layer. The one
        // that finds a layer returns without telling the observers again.
        std::lock_guard lock(mutex_);
        if (previewLayer_) {
            return;
        }
        previewLayer_ = layer = ui::Layer::layer();
    }
    // Told outside the lock, so an observer may call back into this service, for instance for
    // localPreviewLayer(). The lambda holds its own reference to the layer.
    observers_.notify([layer](ImNetCallObserver& observer) { observer.onLocalPreviewReady(layer); });
}

int ImNetCallService::netStatus() const {
    std::lock_guard lock(mutex_);
    return netStatus_;
}

void ImNetCallService::setNetStatus(int status) {
    std::uint64_t callId = 0;
    {
        std::lock_guard lock(mutex_);
        netStatus_ = status;
        // The status is kept in any case, but 0 stands for no connected call and leaves the
        // observers untold.
        callId = connected_ ? currentCallId_ : 0;
    }
    if (callId != 0) {
        observers_.notify([=](ImNetCallObserver& observer) { observer.onCallNetStatus(callId, status); });
    }
}

bool ImNetCallService::captureFrame(const ImVideoFrame& frame) {
    std::uint64_t callId = 0;
    {
        std::lock_guard lock(mutex_);
        // Frames go out only in a connected video call with the camera on. The id is read under
        // the same lock, so it belongs to the call that was just checked.
        if (!connected_ || callType_ != ImNetCallTypeVideo || cameraDisabled_) {
            return false;
        }
        callId = currentCallId_;
    }
    door_->service().sendCallFrame(currentAccount(), door_->clientId(), callId, frame);
    // True means the frame was handed to the service, not that the peer has it.
    return true;
}

// The task keeps its own copies of the frame and the sender, since it may run after the caller's
// are gone.
void ImNetCallService::receiveFrame(const ImVideoFrame& frame, const std::string& from) {
    // This service joins its frame thread before its observers go, so `this` holds.
    frames_.post([this, frame, from] {
        // The inner lambda refers to those copies, so it counts on notifyHere calling the
        // observers before it returns.
        observers_.notifyHere([&](ImNetCallObserver& observer) {
            observer.onRemoteYuvReady(frame.yuv, frame.width, frame.height, from);
        });
    });
}

}  // namespace parlivo
