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

std::string ImRtsService::currentAccount() const {
    const auto login = login_.lock();
    return login ? login->currentAccount() : std::string();
}

void ImRtsService::request(const std::string& callee, int services, const std::string& info,
                           ImRtsRequestCompletion completion) {
    callLog_.record("request", {std::to_string(services)});
    const auto caller = currentAccount();
    std::optional<ImError> error;
    std::string sessionId;
    if (caller.empty()) {
        error = ImError{kImErrorNotSignedIn, "no account is signed in"};
    } else if (!(error = service_->checkCall("request"))) {
        sessionId = std::to_string(service_->openLiveSession({caller, {callee}}));
    }
    postServiceWork("requestRts", [service = service_, caller, callee, services, info, sessionId, error,
                                   completion = std::move(completion)] {
        if (!error) {
            for (const auto& client : service->clients(callee)) {
                client->rtsService()->observers_.notify([=](ImRtsObserver& observer) {
                    observer.onRtsRequest(sessionId, caller, services, info);
                });
            }
        }
        if (completion) {
            completion(error, sessionId);
        }
    });
}

void ImRtsService::response(const std::string& sessionId, bool accept, ImCompletion completion) {
    callLog_.record("response", {sessionId, accept ? "accept" : "refuse"});
    const auto account = currentAccount();
    const auto number = rtsSessionNumber(sessionId);
    auto session = service_->liveSession(number);
    std::optional<ImError> error = service_->checkCall("response");
    if (!error && (!session || !session->isCallee(account))) {
        error = ImError{kImErrorRequestGone, "no such session is waiting"};
    }
    if (!error) {
        if (!accept) {
            service_->closeLiveSession(number);
        }
        for (const auto& client : service_->clients(session->caller)) {
            client->rtsService()->observers_.notify(
                [=](ImRtsObserver& observer) { observer.onRtsResponse(sessionId, account, accept); });
        }
    }
    postServiceWork("responseRts", [completion = std::move(completion), error] {
        if (completion) {
            completion(error);
        }
    });
}

void ImRtsService::terminate(const std::string& sessionId) {
    callLog_.record("terminate", {sessionId});
    const auto account = currentAccount();
    const auto number = rtsSessionNumber(sessionId);
    const auto session = service_->liveSession(number);
    if (account.empty() || !session) {
        return;
    }
    service_->closeLiveSession(number);
    for (const auto& other : session->membersBut(account)) {
        for (const auto& client : service_->clients(other)) {
            client->rtsService()->observers_.notify(
                [=](ImRtsObserver& observer) { observer.onRtsTerminate(sessionId, account); });
        }
    }
}

void ImRtsService::addObserver(std::weak_ptr<ImRtsObserver> observer) {
    observers_.add(observer);
}

void ImRtsService::removeObserver(const ImRtsObserver* observer) {
    observers_.remove(observer);
}

}  // namespace parlivo
