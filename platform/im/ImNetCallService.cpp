#include "platform/im/ImNetCallService.h"

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImNetCallService::ImNetCallService(std::shared_ptr<ImLocalService> service,
                                   std::weak_ptr<ImLoginService> login)
    : service_(std::move(service)), login_(std::move(login)) {}

std::string ImNetCallService::currentAccount() const {
    const auto login = login_.lock();
    return login ? login->currentAccount() : std::string();
}

void ImNetCallService::start(const std::vector<std::string>& callees, int type,
                             const std::string& extendMessage, ImNetCallStartCompletion completion) {
    callLog_.record("start", {std::to_string(type)});
    const auto caller = currentAccount();
    std::optional<ImError> error;
    std::uint64_t callId = 0;
    if (caller.empty()) {
        error = ImError{kImErrorNotSignedIn, "no account is signed in"};
    } else if (!(error = service_->checkCall("start"))) {
        callId = service_->openLiveSession({caller, callees});
        std::lock_guard lock(mutex_);
        currentCallId_ = callId;
    }
    postServiceWork("startNetCall", [service = service_, caller, callees, type, extendMessage, callId, error,
                                     completion = std::move(completion)] {
        if (!error) {
            for (const auto& callee : callees) {
                for (const auto& client : service->clients(callee)) {
                    const auto calls = client->netCallService();
                    {
                        std::lock_guard lock(calls->mutex_);
                        calls->currentCallId_ = callId;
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
    });
}

void ImNetCallService::control(std::uint64_t callId, int control) {
    callLog_.record("control", {std::to_string(callId), std::to_string(control)});
    const auto account = currentAccount();
    const auto call = service_->liveSession(callId);
    if (account.empty() || !call || service_->checkCall("control")) {
        return;
    }
    for (const auto& other : call->membersBut(account)) {
        for (const auto& client : service_->clients(other)) {
            client->netCallService()->observers_.notify(
                [=](ImNetCallObserver& observer) { observer.onControl(callId, account, control); });
        }
    }
}

void ImNetCallService::hangup(std::uint64_t callId) {
    callLog_.record("hangup", {std::to_string(callId)});
    {
        std::lock_guard lock(mutex_);
        if (currentCallId_ == callId) {
            currentCallId_ = 0;
        }
    }
    const auto account = currentAccount();
    const auto call = service_->liveSession(callId);
    if (account.empty() || !call) {
        return;
    }
    service_->closeLiveSession(callId);
    for (const auto& other : call->membersBut(account)) {
        for (const auto& client : service_->clients(other)) {
            const auto calls = client->netCallService();
            {
                std::lock_guard lock(calls->mutex_);
                if (calls->currentCallId_ == callId) {
                    calls->currentCallId_ = 0;
                }
            }
            calls->observers_.notify(
                [=](ImNetCallObserver& observer) { observer.onHangup(callId, account); });
        }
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
