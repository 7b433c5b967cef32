/*
 * Carries a client's calls to the service and the replies back. call() posts the work, and its
 * result returns through answerHere(). Both ways of answering first offer the reply to keep(),
 * which stores it between hold() and release().
 */
#include "platform/im/ImServiceDoor.h"

#include "platform/im/ImLoginService.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImServiceDoor::ImServiceDoor(std::shared_ptr<ImServiceRequests> service, std::string clientId,
                             std::weak_ptr<ImLoginService> login)
    : service_(std::move(service)), clientId_(std::move(clientId)), login_(std::move(login)) {}

std::string ImServiceDoor::account() const {
    const auto login = login_.lock();
    // A login service that is gone counts as nobody signed in.
    return login ? login->currentAccount() : std::string();
}

void ImServiceDoor::call(std::shared_ptr<const void> owner, const std::string& operation, Ask ask,
                         Complete complete) {
    // The account is read now, not when the work runs, so a switch of account in between does not
    // change whom the call is for.
    call(std::move(owner), operation, account(), std::move(ask), std::move(complete));
}

void ImServiceDoor::call(std::shared_ptr<const void> owner, const std::string& operation, std::string account,
                         Ask ask, Complete complete) {
    // `owner` is captured only to keep that object alive until the work is done.
    postServiceWork(operation,
                    [self = shared_from_this(), owner = std::move(owner), operation,
                     account = std::move(account), ask = std::move(ask), complete = std::move(complete)] {
                        std::optional<ImError> error;
                        if (account.empty()) {
                            error = ImError{kImErrorNotSignedIn, "no account is signed in"};
                        } else if (!(error = self->service_->checkCall(operation))) {
                            error = ask(*self->service_, account);
                        }
                        if (complete) {
                            self->answerHere(operation, [complete, error] { complete(error); });
                        }
                    });
}

bool ImServiceDoor::keep(const std::string& operation, std::function<void()>& reply) {
    std::lock_guard lock(mutex_);
    // A reply is moved away only when this returns true; on false the caller still has it and must
    // run it. Testing and storing under one lock keeps a reply from landing in held_ after
    // release() has emptied it.
    if (holding_) {
        held_.emplace_back(operation, std::move(reply));
    }
    return holding_;
}

void ImServiceDoor::answer(const std::string& operation, std::function<void()> reply) {
    if (!keep(operation, reply)) {
        postServiceWork(operation, std::move(reply));
    }
}

void ImServiceDoor::answerHere(const std::string& operation, std::function<void()> reply) {
    if (!keep(operation, reply)) {
        reply();
    }
}

void ImServiceDoor::hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void ImServiceDoor::release() {
    std::vector<std::pair<std::string, std::function<void()>>> released;
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
        // Swapped out under the lock and posted after it, in the order they came. They bypass
        // keep(), so a new hold() does not catch them again.
        released.swap(held_);
    }
    for (auto& [operation, reply] : released) {
        postServiceWork(operation, std::move(reply));
    }
}

}  // namespace parlivo
