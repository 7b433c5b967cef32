/*
 * Holds which account a client is signed in to and runs its sign-ins and sign-outs against the
 * service. Manual and automatic sign-ins both reach signIn through later, so their steps come on a
 * later turn of the loop. The account, the waiting token and the flags change under mutex_, which
 * is released before the service or the observers are called. An account with logined_ false is an
 * automatic sign-in still waiting.
 */
#include "platform/im/ImLoginService.h"

#include "platform/core/Clock.h"
#include "platform/im/ImClientStore.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImLoginService::ImLoginService(std::shared_ptr<ImServiceDoor> door, int clientType,
                               std::shared_ptr<ImClientStore> store)
    : ImClientService(std::move(door)), clientType_(clientType), store_(std::move(store)) {}

void ImLoginService::login(const std::string& account, const std::string& token, ImCompletion completion) {
    callLog_.record("login", {account});
    later("login", [account, token, completion = std::move(completion)](ImLoginService& self) {
        // signIn writes state only on success, so a failed attempt leaves an earlier account, or a
        // waiting automatic sign-in, as it was.
        const auto error = self.signIn(account, token);
        self.door_->answer("login", [completion, error] {
            if (completion) {
                completion(error);
            }
        });
    });
}

void ImLoginService::autoLogin(const std::string& account, const std::string& token) {
    callLog_.record("autoLogin", {account});
    {
        std::lock_guard lock(mutex_);
        account_ = account;
        pendingToken_ = token;
        autoLoginPending_ = true;
        logined_ = false;
    }
    later("autoLogin", [](ImLoginService& self) { self.tryAutoLogin(); });
}

void ImLoginService::logout(ImCompletion completion) {
    callLog_.record("logout");
    std::string account;
    {
        std::lock_guard lock(mutex_);
        account.swap(account_);
        pendingToken_.clear();
        autoLoginPending_ = false;
        logined_ = false;
    }
    if (!account.empty()) {
        door_->service().signedOut(account, door_->clientId());
    }
    // Signed out here whatever the service answers. Offline there is nothing to tell it, so
    // only a failure it answered reaches the completion.
    postServiceWork("logout", [door = door_, completion = std::move(completion)] {
        // The work holds the door rather than this object, so the completion does not depend on
        // the object still existing.
        auto& service = door->service();
        const auto error = service.isOnline() ? service.checkCall("logout") : std::nullopt;
        if (completion) {
            door->answerHere("logout", [completion, error] { completion(error); });
        }
    });
}

std::string ImLoginService::currentAccount() const {
    std::lock_guard lock(mutex_);
    return account_;
}

bool ImLoginService::isLogined() const {
    std::lock_guard lock(mutex_);
    return logined_;
}

std::vector<ImLoginClient> ImLoginService::currentLoginClients() const {
    const auto account = currentAccount();
    return account.empty() ? std::vector<ImLoginClient>{}
                           : door_->service().loginClients(account, door_->clientId());
}

void ImLoginService::kickOtherClient(const ImLoginClient& client, ImCompletion completion) {
    callLog_.record("kickOtherClient", {client.clientId});
    later("kickOtherClient", [client, completion = std::move(completion)](ImLoginService& self) {
        auto error = self.door_->service().checkCall("kickOtherClient");
        // Read when the work runs, so a logout made in between counts.
        const auto account = self.currentAccount();
        if (!error && account.empty()) {
            error = ImError{kImErrorNotSignedIn, "no account is signed in"};
        }
        if (!error) {
            self.door_->service().kickClient(account, client.clientId, self.clientType_);
        }
        self.door_->answer("kickOtherClient", [completion, error] {
            if (completion) {
                completion(error);
            }
        });
    });
}

// Keeps the time of the last accepted sign-in after a logout or a kick, and is 0 before the first.
double ImLoginService::signedInAt() const {
    std::lock_guard lock(mutex_);
    return signedInAt_;
}

// Leaves logined_ untouched, so isLogined stays true after the link is lost. A client still
// waiting to sign in hears nothing.
void ImLoginService::loseConnection() {
    if (isLogined()) {
        reportSteps({kImLoginStepNetChanged, kImLoginStepLinkFailed});
    }
}

void ImLoginService::addObserver(std::weak_ptr<ImLoginObserver> observer) {
    callLog_.record("addObserver");
    observers_.add(observer);
}

void ImLoginService::removeObserver(const ImLoginObserver* observer) {
    observers_.remove(observer);
}

// Ends a waiting automatic sign-in as well as an accepted one. With no account it returns
// silently, so a kick after logout is not reported.
void ImLoginService::beKicked(int reason, int clientType) {
    {
        std::lock_guard lock(mutex_);
        if (account_.empty()) {
            return;
        }
        account_.clear();
        pendingToken_.clear();
        autoLoginPending_ = false;
        logined_ = false;
    }
    observers_.notify(
        [reason, clientType](ImLoginObserver& observer) { observer.onKick(reason, clientType); });
}

void ImLoginService::loginClientsChanged() {
    observers_.notify([](ImLoginObserver& observer) { observer.onMultiLoginClientsChanged(); });
}

void ImLoginService::retryAutoLogin() {
    later("autoLogin", [](ImLoginService& self) { self.tryAutoLogin(); });
}

// Acceptance reports steps 1, 2, 4, 5, 7, 8; a refusal 1, 2, 4, 6; an unreachable service 1, 3.
std::optional<ImError> ImLoginService::signIn(const std::string& account, const std::string& token) {
    reportSteps({kImLoginStepLinking});
    auto error = door_->service().authenticate(account, token);
    // Only this code counts as no link. With another error the service did answer, so the link
    // steps are reported before the failure.
    if (error && error->code == kImErrorNotConnected) {
        reportSteps({kImLoginStepLinkFailed});
        return error;
    }
    reportSteps({kImLoginStepLinkOK, kImLoginStepLogining});
    if (error) {
        reportSteps({kImLoginStepLoginFailed});
        return error;
    }
    {
        // Set before step 5 goes out, so an observer that asks isLogined on hearing it gets true.
        // A manual sign-in also cancels a waiting automatic one here.
        std::lock_guard lock(mutex_);
        account_ = account;
        pendingToken_.clear();
        autoLoginPending_ = false;
        logined_ = true;
        signedInAt_ = Clock::currentTime();
    }
    door_->service().signedIn(account, door_->clientId(), clientType_, store_->syncedSerial(account));
    reportSteps({kImLoginStepLoginOK, kImLoginStepSyncing, kImLoginStepSyncOK});
    return std::nullopt;
}

void ImLoginService::tryAutoLogin() {
    std::string account;
    std::string token;
    {
        std::lock_guard lock(mutex_);
        if (!autoLoginPending_) {
            return;
        }
        // Copied because signIn locks mutex_ itself; the mutex is not recursive, so calling it
        // with the lock held would deadlock.
        account = account_;
        token = pendingToken_;
    }
    const auto error = signIn(account, token);
    // autoLoginPending_ stays true when the service was unreachable, which is what lets
    // retryAutoLogin try again with the same token.
    if (!error || error->code == kImErrorNotConnected) {
        return;  // signed in, or waiting for the service to be reachable again
    }
    {
        // The lock was free during signIn. If account a is refused after autoLogin has set b, that
        // refusal must not clear b.
        std::lock_guard lock(mutex_);
        if (!autoLoginPending_ || account_ != account) {
            return;  // signed out or in again meanwhile
        }
        account_.clear();
        pendingToken_.clear();
        autoLoginPending_ = false;
    }
    observers_.notify([error = *error](ImLoginObserver& observer) { observer.onAutoLoginFailed(error); });
}

void ImLoginService::reportSteps(std::initializer_list<int> steps) {
    for (const int step : steps) {
        observers_.notify([step](ImLoginObserver& observer) { observer.onLogin(step); });
    }
}

// Work is dropped, and its completion with it, when the service is gone by its turn. The object
// has to be owned by a shared_ptr, or weak_from_this is empty and nothing runs.
void ImLoginService::later(const std::string& operation, std::function<void(ImLoginService&)> work) {
    postServiceWork(operation, [weakSelf = weak_from_this(), work = std::move(work)] {
        if (const auto self = weakSelf.lock()) {
            work(*self);
        }
    });
}

}  // namespace parlivo
