#include "platform/im/ImRtsService.h"

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

namespace {

// Session ids travel as text; the service numbers them.
std::uint64_t rtsSessionNumber(const std::string& sessionId) {
    try {
        std::size_t used = 0;
        const auto number = std::stoull(sessionId, &used);
        return used == sessionId.size() ? number : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

ImRtsService::ImRtsService(std::shared_ptr<ImLocalService> service, std::weak_ptr<ImLoginService> login)
    : service_(std::move(service)), login_(std::move(login)) {}

ImRtsService::~ImRtsService() = default;

std::string ImRtsService::currentAccount() const {
    const auto login = login_.lock();
    return login ? login->currentAccount() : std::string();
}

std::optional<ImRtsService::Session> ImRtsService::session(const std::string& sessionId) const {
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(sessionId);
    return found == sessions_.end() ? std::nullopt : std::optional(found->second);
}

void ImRtsService::forget(const std::string& sessionId) {
    std::lock_guard lock(mutex_);
    sessions_.erase(sessionId);
}

std::vector<std::shared_ptr<ImRtsService>> ImRtsService::peersIn(const std::string& sessionId,
                                                                 const std::string& account) const {
    std::vector<std::shared_ptr<ImRtsService>> peers;
    const auto live = service_->liveSession(rtsSessionNumber(sessionId));
    if (!live) {
        return peers;
    }
    for (const auto& other : live->membersBut(account)) {
        for (const auto& client : service_->clients(other)) {
            if (auto rts = client->rtsService(); rts.get() != this && rts->session(sessionId)) {
                peers.push_back(std::move(rts));
            }
        }
    }
    return peers;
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
        error = ImError{kImErrorNotSignedIn, "no account is signed in"};
    } else if (!(error = service_->checkCall("request"))) {
        if (service_->clients(callee).empty()) {
            error = ImError{kImErrorPeerOffline, "the peer is not online"};
        } else {
            sessionId = std::to_string(service_->openLiveSession({caller, {callee}}));
            std::lock_guard lock(mutex_);
            sessions_[sessionId] = Session{services, option.serverRecording, true, 0};
        }
    }
    postServiceWork("requestRts", [service = service_, caller, callee, services, info = option.extendMessage,
                                   serverRecording = option.serverRecording, sessionId, error,
                                   completion = std::move(completion)] {
        if (!error) {
            for (const auto& client : service->clients(callee)) {
                const auto rts = client->rtsService();
                {
                    std::lock_guard lock(rts->mutex_);
                    rts->sessions_[sessionId] = Session{services, serverRecording, false, 0};
                }
                rts->observers_.notify([=](ImRtsObserver& observer) {
                    observer.onRtsRequest(sessionId, caller, services, info);
                });
            }
        }
        if (completion) {
            completion(error, sessionId);
        }
    });
    return sessionId;
}

void ImRtsService::response(const std::string& sessionId, bool accept, ImCompletion completion) {
    callLog_.record("response", {sessionId, accept ? "accept" : "refuse"});
    const auto account = currentAccount();
    const auto number = rtsSessionNumber(sessionId);
    const auto live = service_->liveSession(number);
    const auto here = session(sessionId);
    std::optional<ImError> error = service_->checkCall("response");
    if (!error && (!live || !live->isCallee(account) || !here || here->answered)) {
        error = ImError{kImErrorRequestGone, "no such session is waiting"};
    }
    postServiceWork("responseRts", [completion = std::move(completion), error] {
        if (completion) {
            completion(error);
        }
    });
    if (error) {
        return;
    }
    for (const auto& client : service_->clients(account)) {
        const auto rts = client->rtsService();
        if (rts.get() != this && rts->session(sessionId)) {
            rts->forget(sessionId);
            rts->observers_.notify(
                [=](ImRtsObserver& observer) { observer.onRtsResponsedByOther(sessionId, accept); });
        }
    }
    const auto peers = peersIn(sessionId, account);
    for (const auto& peer : peers) {
        peer->observers_.notify(
            [=](ImRtsObserver& observer) { observer.onRtsResponse(sessionId, account, accept); });
    }
    if (!accept) {
        service_->closeLiveSession(number);
        forget(sessionId);
        for (const auto& peer : peers) {
            peer->forget(sessionId);
        }
        return;
    }
    {
        std::lock_guard lock(mutex_);
        sessions_[sessionId].answered = true;
    }
    for (const auto& peer : peers) {
        peer->connect(sessionId);
    }
    connect(sessionId);
}

void ImRtsService::connect(const std::string& sessionId) {
    Session connected;
    {
        std::lock_guard lock(mutex_);
        auto& session = sessions_[sessionId];
        session.connected = session.services;
        connected = session;
    }
    for (const int service : {ImRtsServiceTypeData, ImRtsServiceTypeAudio}) {
        if (connected.services & service) {
            observers_.notify([=](ImRtsObserver& observer) {
                observer.onRtsServiceStatus(sessionId, service, ImRtsServiceStatusConnected, std::nullopt);
            });
        }
    }
    if (connected.serverRecording) {
        observers_.notify([=](ImRtsObserver& observer) {
            observer.onRtsRecordingInfo(sessionId, "rts_record_" + sessionId + ".aac");
        });
    }
}

void ImRtsService::terminate(const std::string& sessionId) {
    callLog_.record("terminate", {sessionId});
    const auto account = currentAccount();
    const auto number = rtsSessionNumber(sessionId);
    const auto peers = peersIn(sessionId, account);
    forget(sessionId);
    if (account.empty() || !service_->liveSession(number)) {
        return;
    }
    service_->closeLiveSession(number);
    for (const auto& peer : peers) {
        peer->forget(sessionId);
        peer->observers_.notify(
            [=](ImRtsObserver& observer) { observer.onRtsTerminate(sessionId, account); });
    }
}

bool ImRtsService::sendData(const Data& data, const std::string& sessionId,
                            const std::optional<std::string>& toAccount, int service) {
    callLog_.record("sendData", {sessionId, toAccount.value_or("everyone"), std::to_string(data.size()),
                                 std::to_string(service)});
    const auto here = session(sessionId);
    if (!here || !(here->connected & service) || service_->checkCall("sendData")) {
        return false;
    }
    const auto account = currentAccount();
    for (const auto& peer : peersIn(sessionId, account)) {
        const auto& receiver = peer->currentAccount();
        if (toAccount && *toAccount != receiver) {
            continue;
        }
        // The peer joins its data thread before its observers go, so the raw pointer holds.
        peer->data_.post([peer = peer.get(), data, sessionId, account, service] {
            peer->observers_.notifyHere(
                [&](ImRtsObserver& observer) { observer.onRtsReceive(sessionId, data, account, service); });
        });
    }
    return true;
}

bool ImRtsService::sendControl(const std::string& control, const std::string& sessionId) {
    callLog_.record("sendControl", {control, sessionId});
    if (!session(sessionId) || service_->checkCall("sendControl")) {
        return false;
    }
    const auto account = currentAccount();
    for (const auto& peer : peersIn(sessionId, account)) {
        peer->observers_.notify(
            [=](ImRtsObserver& observer) { observer.onRtsControl(control, account, sessionId); });
    }
    return true;
}

void ImRtsService::setMute(bool mute) {
    callLog_.record("setMute", {mute ? "yes" : "no"});
    std::lock_guard lock(mutex_);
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
        if (found == sessions_.end() || !(found->second.connected & service)) {
            return;
        }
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
