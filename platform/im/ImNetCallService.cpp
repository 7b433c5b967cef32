#include "platform/im/ImNetCallService.h"

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImNetCallService::ImNetCallService(std::shared_ptr<ImLocalService> service,
                                   std::weak_ptr<ImLoginService> login)
    : service_(std::move(service)), login_(std::move(login)) {}

ImNetCallService::~ImNetCallService() = default;

std::string ImNetCallService::currentAccount() const {
    const auto login = login_.lock();
    return login ? login->currentAccount() : std::string();
}

std::vector<std::shared_ptr<ImNetCallService>> ImNetCallService::peersInCall(
    std::uint64_t callId, const std::string& account) const {
    std::vector<std::shared_ptr<ImNetCallService>> peers;
    const auto call = service_->liveSession(callId);
    if (!call) {
        return peers;
    }
    for (const auto& other : call->membersBut(account)) {
        for (const auto& client : service_->clients(other)) {
            if (auto calls = client->netCallService(); calls.get() != this && calls->isInCall(callId)) {
                peers.push_back(std::move(calls));
            }
        }
    }
    return peers;
}

bool ImNetCallService::isInCall(std::uint64_t callId) const {
    std::lock_guard lock(mutex_);
    return callId != 0 && currentCallId_ == callId;
}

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
    } else if (!(error = service_->checkCall("start"))) {
        callId = service_->openLiveSession({caller, callees});
        std::lock_guard lock(mutex_);
        currentCallId_ = callId;
        connected_ = false;
        callType_ = type;
    }
    const auto extendMessage = option.extendMessage;
    // The completion runs inside this step, before the callees hear of the call: nothing of the
    // call can reach the caller ahead of it.
    postServiceWork("startNetCall", [self = weak_from_this(), service = service_, caller, callees, type,
                                     extendMessage, callId, error, completion = std::move(completion)] {
        if (!error) {
            for (const auto& callee : callees) {
                for (const auto& client : service->clients(callee)) {
                    const auto calls = client->netCallService();
                    {
                        std::lock_guard lock(calls->mutex_);
                        if (calls->currentCallId_ == 0) {  // a device in a call keeps it
                            calls->currentCallId_ = callId;
                            calls->connected_ = false;
                            calls->callType_ = type;
                        }
                    }
                    calls->observers_.notify([=](ImNetCallObserver& observer) {
                        observer.onReceive(callId, caller, type, extendMessage);
                    });
                }
            }
        }
        if (completion) {
            completion(error, callId);
        }
        if (const auto calls = self.lock();
            calls && !error && type == ImNetCallTypeVideo && calls->isInCall(callId)) {
            calls->makePreviewIfNeeded();
        }
    });
}

void ImNetCallService::response(std::uint64_t callId, bool accept, const ImNetCallOption& option,
                                ImCompletion completion) {
    callLog_.record("response", {std::to_string(callId), accept ? "accept" : "refuse",
                                 "quality " + std::to_string(option.preferredVideoQuality)});
    const auto account = currentAccount();
    const auto call = service_->liveSession(callId);
    std::optional<ImError> error;
    if (account.empty()) {
        error = ImError{kImErrorNotSignedIn, "no account is signed in"};
    } else if (!(error = service_->checkCall("response"))) {
        std::lock_guard lock(mutex_);
        if (!call || !call->isCallee(account) || currentCallId_ != callId || connected_) {
            error = ImError{kImErrorRequestGone, "no such call is ringing here"};
        }
    }
    postServiceWork("responseNetCall", [completion = std::move(completion), error] {
        if (completion) {
            completion(error);
        }
    });
    if (error) {
        return;
    }
    for (const auto& client : service_->clients(account)) {
        const auto calls = client->netCallService();
        if (calls.get() != this && calls->isInCall(callId)) {
            calls->leaveCall(callId);
            calls->observers_.notify(
                [=](ImNetCallObserver& observer) { observer.onResponsedByOther(callId, accept); });
        }
    }
    const auto peers = peersInCall(callId, account);
    for (const auto& peer : peers) {
        peer->observers_.notify(
            [=](ImNetCallObserver& observer) { observer.onResponse(callId, account, accept); });
    }
    if (!accept) {
        service_->closeLiveSession(callId);
        leaveCall(callId);
        for (const auto& peer : peers) {
            peer->leaveCall(callId);
        }
        return;
    }
    connect(callId);
    for (const auto& peer : peers) {
        peer->connect(callId);
    }
}

void ImNetCallService::connect(std::uint64_t callId) {
    bool video = false;
    {
        std::lock_guard lock(mutex_);
        connected_ = true;
        video = callType_ == ImNetCallTypeVideo;
    }
    observers_.notify(
        [=](ImNetCallObserver& observer) { observer.onCallStatus(callId, ImNetCallStatusConnect); });
    if (video) {
        makePreviewIfNeeded();
    }
}

void ImNetCallService::control(std::uint64_t callId, int control) {
    callLog_.record("control", {std::to_string(callId), std::to_string(control)});
    const auto account = currentAccount();
    if (account.empty() || !service_->liveSession(callId) || service_->checkCall("control")) {
        return;
    }
    for (const auto& peer : peersInCall(callId, account)) {
        peer->observers_.notify(
            [=](ImNetCallObserver& observer) { observer.onControl(callId, account, control); });
    }
}

void ImNetCallService::hangup(std::uint64_t callId) {
    callLog_.record("hangup", {std::to_string(callId)});
    const auto account = currentAccount();
    const auto peers = peersInCall(callId, account);
    leaveCall(callId);
    if (account.empty() || !service_->liveSession(callId)) {
        return;
    }
    service_->closeLiveSession(callId);
    for (const auto& peer : peers) {
        // The hang-up is heard before the peer's recording of the call stops, so that a screen
        // hearing it still knows the recording runs.
        peer->observers_.notify([=](ImNetCallObserver& observer) { observer.onHangup(callId, account); });
        peer->leaveCall(callId);
    }
}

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
    auto devices = peersInCall(callId, currentAccount());
    devices.push_back(shared_from_this());
    service_->closeLiveSession(callId);
    for (const auto& device : devices) {
        device->leaveCall(callId);
        device->observers_.notify(
            [=](ImNetCallObserver& observer) { observer.onCallStatus(callId, ImNetCallStatusDisconnect); });
    }
}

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
    if (recording) {
        finishRecording();
    }
}

std::uint64_t ImNetCallService::currentCallId() const {
    std::lock_guard lock(mutex_);
    return currentCallId_;
}

void ImNetCallService::addObserver(std::weak_ptr<ImNetCallObserver> observer) {
    observers_.add(observer);
}

void ImNetCallService::removeObserver(const ImNetCallObserver* observer) {
    observers_.remove(observer);
}

}  // namespace parlivo
