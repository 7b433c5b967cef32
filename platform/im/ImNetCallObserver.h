#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Data.h"
#include "platform/im/ImError.h"

namespace parlivo {

namespace ui {
class Layer;
}

// States of a call reported by onCallStatus.
enum ImNetCallStatus : int {
    ImNetCallStatusConnect = 0,
    ImNetCallStatusDisconnect = 1,
};

// Observer of audio and video calls; called on the main thread, except onRemoteYuvReady.
class ImNetCallObserver {
  public:
    virtual ~ImNetCallObserver() = default;
    // Another account calls this one.
    virtual void onReceive(std::uint64_t callId, const std::string& caller, int type,
                           const std::string& extendMessage) {
        (void)callId;
        (void)caller;
        (void)type;
        (void)extendMessage;
    }
    // The other side of the call sent a control signal.
    virtual void onControl(std::uint64_t callId, const std::string& user, int control) {
        (void)callId;
        (void)user;
        (void)control;
    }
    virtual void onHangup(std::uint64_t callId, const std::string& user) {
        (void)callId;
        (void)user;
    }
    // The called account answered the call this device placed.
    virtual void onResponse(std::uint64_t callId, const std::string& callee, bool accepted) {
        (void)callId;
        (void)callee;
        (void)accepted;
    }
    // Another device of this account answered the call ringing here; it rings here no more.
    virtual void onResponsedByOther(std::uint64_t callId, bool accepted) {
        (void)callId;
        (void)accepted;
    }
    virtual void onCallStatus(std::uint64_t callId, int status) {
        (void)callId;
        (void)status;
    }
    // The quality of this device's connection in the call: 0 (best) to 3.
    virtual void onCallNetStatus(std::uint64_t callId, int status) {
        (void)callId;
        (void)status;
    }
    // The layer showing this device's camera.
    virtual void onLocalPreviewReady(const std::shared_ptr<ui::Layer>& layer) { (void)layer; }
    // A picture of the peer's camera: I420 planes (Y, then U, then V). Called on the client's
    // frame thread, never on the main thread; the bytes are shared, never changed.
    virtual void onRemoteYuvReady(const std::shared_ptr<const Data>& yuv, int width, int height,
                                  const std::string& user) {
        (void)yuv;
        (void)width;
        (void)height;
        (void)user;
    }
    virtual void onLocalRecordStarted(std::uint64_t callId, const std::string& fileUrl) {
        (void)callId;
        (void)fileUrl;
    }
    // The recording has ended with the error; the file may be unusable.
    virtual void onLocalRecordError(const ImError& error, std::uint64_t callId) {
        (void)error;
        (void)callId;
    }
    virtual void onLocalRecordStopped(std::uint64_t callId, const std::string& fileUrl) {
        (void)callId;
        (void)fileUrl;
    }
};

}  // namespace parlivo
