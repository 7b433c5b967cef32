/*
 * Keeps this device's side of real-time sessions. Public calls go out through the door to the
 * service, while the private notices coming back from it are passed to the observers. Both sides
 * meet in sessions_: request() and requested() add an entry, connect() marks it answered with its
 * services connected, and terminate(), terminated() and answeredElsewhere() remove it. mutex_
 * guards that map and the mute and speaker flags, and is released before the service or an
 * observer is called.
 */
#include "platform/im/ImRtsService.h"

#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImRtsService::ImRtsService(std::shared_ptr<ImServiceDoor> door) : ImClientService(std::move(door)) {}

ImRtsService::~ImRtsService() = default;

// Empty when no account is signed in; request() and terminate() test for that.
std::string ImRtsService::currentAccount() const {
    return door_->account();
}

// Gives a copy, which the caller can read without the lock; changing it does not reach sessions_.
std::optional<ImRtsService::Session> ImRtsService::session(const std::string& sessionId) const {
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(sessionId);
    return found == sessions_.end() ? std::nullopt : std::optional(found->second);
}

// An id that is not listed is ignored, so a session may be forgotten twice.
void ImRtsService::forget(const std::string& sessionId) {
    std::lock_guard lock(mutex_);
    sessions_.erase(sessionId);
}

std::string ImRtsService::request(const std::string& callee, int services, const ImRtsOption& option,
                                  ImRtsRequestCompletion completion) {
    callLog_.record("request",
                    {std::to_string(services), option.extendMessage, option.apnsContent, option.apnsSound,
                     std::string("server recording ") + (option.serverRecording ? "on" : "off")});
    const auto caller = currentAccount();
    std::optional<ImError> error;
    std::string sessionId;
    if (caller.empty()) {
        // Each step runs only when the one before gave no error: a refused check opens no session,
        // and only an opened one is stored.
        error = ImError{kImErrorNotSignedIn, "no account is signed in"};
    } else if (!(error = door_->service().checkCall("request")) &&
               !(error = door_->service().openRtsSession(caller, callee, sessionId))) {
        std::lock_guard lock(mutex_);
        // Stored as answered because this side did the asking, so response() turns down an attempt
        // to answer it from here. No service counts as connected until connect() runs.
        sessions_[sessionId] = Session{services, option.serverRecording, true, 0};
    }
    // The id is returned at once, while the ringing waits for this posted work. A failed request
    // rings nobody but still completes with its error. The door is captured instead of `this`, so
    // the work does not depend on this object.
    postServiceWork("requestRts", [door = door_, caller, callee, services, info = option.extendMessage,
                                   serverRecording = option.serverRecording, sessionId, error,
                                   completion = std::move(completion)] {
        if (!error) {
            door->service().ringRts(caller, callee, sessionId, services, info, serverRecording);
        }
        if (completion) {
            door->answerHere("requestRts", [completion, error, sessionId] { completion(error, sessionId); });
        }
    });
    return sessionId;
}

void ImRtsService::requested(const std::string& sessionId, const std::string& caller, int services,
                             const std::string& info, bool serverRecording) {
    {
        // Stored before the observers hear of it, because one of them may answer right away and
        // response() looks for an entry that is not yet answered.
        std::lock_guard lock(mutex_);
        sessions_[sessionId] = Session{services, serverRecording, false, 0};
    }
    // Captured by value, since the notice may run after the caller's strings are gone.
    observers_.notify(
        [=](ImRtsObserver& observer) { observer.onRtsRequest(sessionId, caller, services, info); });
}

void ImRtsService::response(const std::string& sessionId, bool accept, ImCompletion completion) {
    callLog_.record("response", {sessionId, accept ? "accept" : "refuse"});
    const auto account = currentAccount();
    const auto live = door_->service().liveSession(ImLiveSession::numberOf(sessionId));
    const auto here = session(sessionId);
    std::optional<ImError> error = door_->service().checkCall("response");
    // The session must be live, ask this account, be known on this device and not be answered yet.
    // Once connect() has run, a second answer therefore gets kImErrorRequestGone; a refusal by the
    // service's check keeps its own error.
    if (!error && (!live || !live->isCallee(account) || !here || here->answered)) {
        error = ImError{kImErrorRequestGone, "no such session is waiting"};
    }
    // Handed to the door before answerRts(), so that, unless held, the completion is queued ahead
    // of whatever that call goes on to post.
    door_->answer("responseRts", [completion = std::move(completion), error] {
        if (completion) {
            completion(error);
        }
    });
    if (!error) {
        door_->service().answerRts(account, door_->clientId(), sessionId, accept);
    }
}

void ImRtsService::answeredElsewhere(const std::string& sessionId, bool accepted) {
    // Forgotten first, so an observer that tries to send from this notice is refused.
    forget(sessionId);
    observers_.notify([=](ImRtsObserver& observer) { observer.onRtsResponsedByOther(sessionId, accepted); });
}

void ImRtsService::answered(const std::string& sessionId, const std::string& callee, bool accepted) {
    // Only passes the answer on; the session's state changes in connect() and terminated().
    observers_.notify([=](ImRtsObserver& observer) { observer.onRtsResponse(sessionId, callee, accepted); });
}

void ImRtsService::connect(const std::string& sessionId) {
    Session connected;
    {
        std::lock_guard lock(mutex_);
        auto& session = sessions_[sessionId];
        session.answered = true;
        // Every asked service connects together: a session asked with 5 (data 1 and audio 4) gets
        // connected 5.
        session.connected = session.services;
        // Copied so that the notices below go out without the lock, which an observer calling back
        // into this service would need.
        connected = session;
    }
    // The order of this list puts data's notice before audio's. A session asked with 4 skips data
    // and reports audio alone.
    for (const int service : {ImRtsServiceTypeData, ImRtsServiceTypeAudio}) {
        if (connected.services & service) {
            observers_.notify([=](ImRtsObserver& observer) {
                observer.onRtsServiceStatus(sessionId, service, ImRtsServiceStatusConnected, std::nullopt);
            });
        }
    }
    if (connected.serverRecording) {
        observers_.notify([=](ImRtsObserver& observer) {
            // The name is built from the id: session "12" gives "rts_record_12.aac".
            observer.onRtsRecordingInfo(sessionId, "rts_record_" + sessionId + ".aac");
        });
    }
}

void ImRtsService::terminate(const std::string& sessionId) {
    callLog_.record("terminate", {sessionId});
    const auto account = currentAccount();
    // The entry goes even when nobody is signed in; only telling the service needs an account.
    forget(sessionId);
    if (!account.empty()) {
        door_->service().endRts(account, door_->clientId(), sessionId);
    }
}

void ImRtsService::terminated(const std::string& sessionId, const std::string& by) {
    forget(sessionId);
    observers_.notify([=](ImRtsObserver& observer) { observer.onRtsTerminate(sessionId, by); });
}

bool ImRtsService::sendData(const Data& data, const std::string& sessionId,
                            const std::optional<std::string>& toAccount, int service) {
    callLog_.record("sendData", {sessionId, toAccount.value_or("everyone"), std::to_string(data.size()),
                                 std::to_string(service)});
    const auto here = session(sessionId);
    // The service is matched as a bit: with connected 1 (data), asking for 4 (audio) gives 0 and
    // the call returns false. True means the bytes were passed to the service, not that the peer
    // has them.
    if (!here || !(here->connected & service) || door_->service().checkCall("sendData")) {
        return false;
    }
    door_->service().sendRtsData(currentAccount(), door_->clientId(), sessionId, data, toAccount, service);
    return true;
}

void ImRtsService::receiveData(const std::string& sessionId, const Data& data, const std::string& from,
                               int service) {
    // This service joins its data thread before its observers go, so `this` holds.
    data_.post([this, data, sessionId, from, service] {
        // Runs in place on the data thread, which is why this lambda may capture by reference
        // where the other notices copy.
        observers_.notifyHere(
            [&](ImRtsObserver& observer) { observer.onRtsReceive(sessionId, data, from, service); });
    });
}

bool ImRtsService::sendControl(const std::string& control, const std::string& sessionId) {
    callLog_.record("sendControl", {control, sessionId});
    // Needs only the entry, not a connected service, so a control text can go before the session
    // is answered.
    if (!session(sessionId) || door_->service().checkCall("sendControl")) {
        return false;
    }
    door_->service().sendRtsControl(currentAccount(), door_->clientId(), sessionId, control);
    return true;
}

void ImRtsService::receiveControl(const std::string& control, const std::string& from,
                                  const std::string& sessionId) {
    observers_.notify([=](ImRtsObserver& observer) { observer.onRtsControl(control, from, sessionId); });
}

void ImRtsService::setMute(bool mute) {
    callLog_.record("setMute", {mute ? "yes" : "no"});
    std::lock_guard lock(mutex_);
    // One flag for the whole service, not one per session, so it outlasts the session in which it
    // was set.
    mute_ = mute;
}

bool ImRtsService::isMute() const {
    std::lock_guard lock(mutex_);
    return mute_;
}

void ImRtsService::setSpeaker(bool useSpeaker) {
    callLog_.record("setSpeaker", {useSpeaker ? "yes" : "no"});
    std::lock_guard lock(mutex_);
    speaker_ = useSpeaker;
}

bool ImRtsService::isSpeaker() const {
    std::lock_guard lock(mutex_);
    return speaker_;
}

void ImRtsService::dropService(const std::string& sessionId, int service, int code) {
    callLog_.record("dropService", {sessionId, std::to_string(service), std::to_string(code)});
    {
        std::lock_guard lock(mutex_);
        const auto found = sessions_.find(sessionId);
        // A service that never connected or was already lost gives no notice, so dropping it twice
        // reports it once.
        if (found == sessions_.end() || !(found->second.connected & service)) {
            return;
        }
        // Clears that bit alone: 5 without audio (4) leaves 1, and data can still be sent.
        found->second.connected &= ~service;
    }
    const ImError error{code, "the session's service was lost"};
    observers_.notify([=](ImRtsObserver& observer) {
        observer.onRtsServiceStatus(sessionId, service, ImRtsServiceStatusDisconnected, error);
    });
}

void ImRtsService::addObserver(std::weak_ptr<ImRtsObserver> observer) {
    observers_.add(observer);
}

void ImRtsService::removeObserver(const ImRtsObserver* observer) {
    observers_.remove(observer);
}

}  // namespace parlivo
