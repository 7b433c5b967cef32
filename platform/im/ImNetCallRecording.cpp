// Local recording of a call into a small file: a line when it starts, another when it ends.
#include <fstream>

#include "platform/im/ImNetCallService.h"

namespace parlivo {

// The state is read under the lock, while the service check and the file work run outside it.
// recording_ is set only once the first line is on disk, so a refused call or an unwritable path
// leaves no recording and sends no started notice. videoBitrate goes into the call log only.
bool ImNetCallService::startLocalRecording(const std::string& fileUrl, std::uint32_t videoBitrate) {
    callLog_.record("startLocalRecording", {fileUrl, std::to_string(videoBitrate)});
    std::uint64_t callId = 0;
    {
        std::lock_guard lock(mutex_);
        if (!connected_ || recording_) {
            return false;
        }
        callId = currentCallId_;
    }
    if (door_->service().checkCall("startLocalRecording")) {
        return false;
    }
    // An older file at this path is emptied. For call 42 the first line reads "call 42 recording".
    std::ofstream file(fileUrl, std::ios::binary | std::ios::trunc);
    file << "call " << callId << " recording\n";
    // A failed open makes the write above do nothing and keeps the stream failed, so this one test
    // covers opening, writing and flushing.
    if (!file.flush()) {
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        recording_ = Recording{callId, fileUrl};
    }
    observers_.notify([=](ImNetCallObserver& observer) { observer.onLocalRecordStarted(callId, fileUrl); });
    return true;
}

bool ImNetCallService::stopLocalRecording() {
    callLog_.record("stopLocalRecording");
    {
        std::lock_guard lock(mutex_);
        if (!recording_) {
            return false;
        }
    }
    if (door_->service().checkCall("stopLocalRecording")) {
        return false;
    }
    finishRecording();
    return true;
}

void ImNetCallService::finishRecording() {
    std::optional<Recording> recording;
    {
        std::lock_guard lock(mutex_);
        // Taking the recording out under the lock lets only one of two concurrent callers have it;
        // the other finds nothing and returns without a second "end" line.
        recording.swap(recording_);
    }
    if (!recording) {
        return;
    }
    std::ofstream(recording->path, std::ios::binary | std::ios::app) << "end\n";
    observers_.notify([callId = recording->callId, path = recording->path](ImNetCallObserver& observer) {
        observer.onLocalRecordStopped(callId, path);
    });
}

void ImNetCallService::failLocalRecording(int code, std::optional<std::uint64_t> callId) {
    std::uint64_t failed = 0;
    {
        std::lock_guard lock(mutex_);
        // A given id wins, then the recording's call, then the current one, 0 if there is none.
        // With call 7 recording, a failure for 5 is reported for 5 and the recording goes on.
        failed = callId.value_or(recording_ ? recording_->callId : currentCallId_);
        if (recording_ && recording_->callId == failed) {
            recording_.reset();
        }
    }
    const ImError error{code, "the local recording failed (" + std::to_string(code) + ")"};
    observers_.notify([=](ImNetCallObserver& observer) { observer.onLocalRecordError(error, failed); });
}

}  // namespace parlivo
