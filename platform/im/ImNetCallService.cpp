/*
 * Places, answers and ends the calls of one device. The current call's id, its connected flag, its
 * type and the running recording share one mutex, which is released before the service or the
 * observers are called. Requests of this device are logged and passed to the service through the
 * door; what comes back arrives in methods such as ring, connect and hungUp, which update that
 * state where needed and post a notice to the observers. Ending a call on this device goes through
 * leaveCall, whichever side caused it.
 */
#include "platform/im/ImNetCallService.h"

#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImNetCallService::ImNetCallService(std::shared_ptr<ImServiceDoor> door) : ImClientService(std::move(door)) {}

ImNetCallService::~ImNetCallService() = default;

std::string ImNetCallService::currentAccount() const {
    return door_->account();
}

// An id of 0 stands for no call, so it is refused even while currentCallId_ is 0 too.
bool ImNetCallService::isInCall(std::uint64_t callId) const {
    std::lock_guard lock(mutex_);
    return callId != 0 && currentCallId_ == callId;
}

// The call is opened and made current before this returns, so currentCallId() knows it at once,
// while ringing and the completion wait for the posted step. Without an account, or when the
// service refuses, no call is opened: the device's state stays as it was and the completion gets
// the error with id 0.
void ImNetCallService::start(const std::vector<std::string>& callees, int type, const ImNetCallOption& option,
                             ImNetCallStartCompletion completion) {
    callLog_.record("start", {std::to_string(type), option.extendMessage, option.apnsContent,
                              option.apnsSound, "quality " + std::to_string(option.preferredVideoQuality),
                              std::string("record audio ") + (option.serverRecordAudio ? "on" : "off"),
                              std::string("record video ") + (option.serverRecordVideo ? "on" : "off")});
    const auto caller = currentAccount();
    std::optional<ImError> error;
    std::uint64_t callId = 0;
    if (caller.empty()) {
        error = ImError{kImErrorNotSignedIn, "no account is signed in"};
    } else if (!(error = door_->service().checkCall("start"))) {
        callId = door_->service().openCall(caller, callees);
        std::lock_guard lock(mutex_);
        currentCallId_ = callId;
        connected_ = false;
        callType_ = type;
    }
    // Copied because the posted step runs after this method returns, when the caller's option may
    // be gone.
    const auto extendMessage = option.extendMessage;
    // The completion runs inside this step, before the callees hear of the call: nothing of the
    // call can reach the caller ahead of it.
    postServiceWork("startNetCall", [self = weak_from_this(), door = door_, caller, callees, type,
                                     extendMessage, callId, error, completion = std::move(completion)] {
        if (!error) {
            door->service().ringCall(caller, callId, callees, type, extendMessage);
        }
        if (completion) {
            door->answerHere("startNetCall", [completion, error, callId] { completion(error, callId); });
        }
        // The step holds this object weakly, so ringing and the completion happen even if it is
        // gone; only the preview needs it. isInCall is asked again because the call may have been
        // hung up since start, for instance by the completion.
        if (const auto calls = self.lock();
            calls && !error && type == ImNetCallTypeVideo && calls->isInCall(callId)) {
            calls->makePreviewIfNeeded();
        }
    });
}

// The notice goes out even when the device is busy. In call 5, a ring for 8 leaves 5 current and
// observers still hear of 8, but response(8) then fails with kImErrorRequestGone because 8 is not
// the current call.
void ImNetCallService::ring(std::uint64_t callId, const std::string& caller, int type,
                            const std::string& extendMessage) {
    {
        std::lock_guard lock(mutex_);
        if (currentCallId_ == 0) {  // a device in a call keeps it
            currentCallId_ = callId;
            connected_ = false;
            callType_ = type;
        }
    }
    observers_.notify(
        [=](ImNetCallObserver& observer) { observer.onReceive(callId, caller, type, extendMessage); });
}

void ImNetCallService::response(std::uint64_t callId, bool accept, const ImNetCallOption& option,
                                ImCompletion completion) {
    callLog_.record("response", {std::to_string(callId), accept ? "accept" : "refuse",
                                 "quality " + std::to_string(option.preferredVideoQuality)});
    const auto account = currentAccount();
    const auto call = door_->service().liveSession(callId);
    std::optional<ImError> error;
    if (account.empty()) {
        error = ImError{kImErrorNotSignedIn, "no account is signed in"};
    } else if (!(error = door_->service().checkCall("response"))) {
        std::lock_guard lock(mutex_);
        // The null test comes first because a call that has ended may have no session. The account
        // must be one of the callees, so the caller can't answer its own call, and connected_
        // stops a second answer once the call is up.
        if (!call || !call->isCallee(account) || currentCallId_ != callId || connected_) {
            error = ImError{kImErrorRequestGone, "no such call is ringing here"};
        }
    }
    door_->answer("responseNetCall", [completion = std::move(completion), error] {
        if (completion) {
            completion(error);
        }
    });
    // The completion reports only the checks above, since it holds its own copy of error; what
    // follows from the answer arrives as separate notices.
    if (!error) {
        door_->service().answerCall(account, door_->clientId(), callId, accept);
    }
}

// Observers hear of it even if the device is in another call, which leaveCall then leaves alone.
void ImNetCallService::answeredElsewhere(std::uint64_t callId, bool accepted) {
    leaveCall(callId);
    observers_.notify([=](ImNetCallObserver& observer) { observer.onResponsedByOther(callId, accepted); });
}

// Passes the answer on and changes no state; connected_ is set in connect().
void ImNetCallService::answered(std::uint64_t callId, const std::string& callee, bool accepted) {
    observers_.notify([=](ImNetCallObserver& observer) { observer.onResponse(callId, callee, accepted); });
}

void ImNetCallService::connect(std::uint64_t callId) {
    bool video = false;
    {
        std::lock_guard lock(mutex_);
        connected_ = true;
        // Read together with connected_ under one lock, so that the notice and the preview can
        // follow with the lock released.
        video = callType_ == ImNetCallTypeVideo;
    }
    observers_.notify(
        [=](ImNetCallObserver& observer) { observer.onCallStatus(callId, ImNetCallStatusConnect); });
    if (video) {
        makePreviewIfNeeded();
    }
}

// Without a signed-in account the signal is logged and then dropped, with nothing reported to the
// caller.
void ImNetCallService::control(std::uint64_t callId, int control) {
    callLog_.record("control", {std::to_string(callId), std::to_string(control)});
    const auto account = currentAccount();
    if (!account.empty()) {
        door_->service().controlCall(account, door_->clientId(), callId, control);
    }
}

void ImNetCallService::controlled(std::uint64_t callId, const std::string& from, int control) {
    observers_.notify([=](ImNetCallObserver& observer) { observer.onControl(callId, from, control); });
}

void ImNetCallService::hangup(std::uint64_t callId) {
    callLog_.record("hangup", {std::to_string(callId)});
    const auto account = currentAccount();
    // The device leaves first, so its state is cleared and its recording closed even when no
    // account is signed in. With call 9 current, hanging up 7 changes nothing here, yet the
    // service is still told about 7.
    leaveCall(callId);
    if (!account.empty()) {
        door_->service().hangUpCall(account, door_->clientId(), callId);
    }
}

void ImNetCallService::hungUp(std::uint64_t callId, const std::string& by) {
    // The hang-up is heard before this device's recording of the call stops, so that a screen
    // hearing it still knows the recording runs.
    observers_.notify([=](ImNetCallObserver& observer) { observer.onHangup(callId, by); });
    leaveCall(callId);
}

// Does nothing unless a call is connected. It only reads the state; leaving the call is the work
// of dropped().
void ImNetCallService::dropConnection() {
    callLog_.record("dropConnection");
    std::uint64_t callId = 0;
    {
        std::lock_guard lock(mutex_);
        if (!connected_) {
            return;
        }
        callId = currentCallId_;
    }
    door_->service().dropCall(currentAccount(), door_->clientId(), callId);
}

// Here the device leaves first, so the notice that a recording stopped is posted ahead of the
// disconnect, the reverse of hungUp.
void ImNetCallService::dropped(std::uint64_t callId) {
    leaveCall(callId);
    observers_.notify(
        [=](ImNetCallObserver& observer) { observer.onCallStatus(callId, ImNetCallStatusDisconnect); });
}

// Safe to repeat: the first pass sets the id to 0, so a second one, or a late one for another
// call, returns early. With 9 current, leaveCall(7) changes nothing.
void ImNetCallService::leaveCall(std::uint64_t callId) {
    bool recording = false;
    {
        std::lock_guard lock(mutex_);
        if (callId == 0 || currentCallId_ != callId) {
            return;
        }
        currentCallId_ = 0;
        connected_ = false;
        previewLayer_.reset();
        recording = recording_ && recording_->callId == callId;
    }
    // finishRecording locks mutex_ itself, and a std::mutex can't be locked twice by one thread,
    // so it must wait until the block above has ended.
    if (recording) {
        finishRecording();
    }
}

std::uint64_t ImNetCallService::currentCallId() const {
    std::lock_guard lock(mutex_);
    return currentCallId_;
}

// Adding the same observer twice keeps one entry, so its notices are not doubled; one that has
// already died is ignored.
void ImNetCallService::addObserver(std::weak_ptr<ImNetCallObserver> observer) {
    observers_.add(observer);
}

void ImNetCallService::removeObserver(const ImNetCallObserver* observer) {
    observers_.remove(observer);
}

}  // namespace parlivo
