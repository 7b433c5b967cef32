#pragma once

#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImError.h"
#include "platform/im/ImLoginClient.h"
#include "platform/im/ImLoginObserver.h"
#include "platform/im/ImObserverList.h"

namespace parlivo {

class ImClient;
class ImClientStore;

// Signs one client in to and out of the messaging service. Completions and observer calls
// run on the main thread, after the call that caused them has returned.
class ImLoginService : public ImClientService, public std::enable_shared_from_this<ImLoginService> {
  public:
    // Signs in with the account and its token; the completion gets none on success. A
    // sign-in of an account that is signed in on another client signs that client out
    // (onKick with kImKickReasonByOtherClientLogin and this client's type).
    void login(const std::string& account, const std::string& token, ImCompletion completion);
    // Signs in with stored login data. The account is current at once, so per-account data
    // can be set up before the service answers. A definite refusal signs out and reports
    // onAutoLoginFailed; while the service cannot be reached the client waits and tries again
    // when it can, reporting no failure.
    void autoLogin(const std::string& account, const std::string& token);
    // Always signs out locally, reachable service or not; the completion carries what the
    // service answered: none offline, else a failure set with ImLocalService::failNextCall.
    void logout(ImCompletion completion);

    // The signed-in (or automatically signing-in) account; empty when there is none.
    std::string currentAccount() const;
    // Signed in and accepted by the service.
    bool isLogined() const;
    // The account's other signed-in devices.
    std::vector<ImLoginClient> currentLoginClients() const;
    // Signs the other device out (it hears onKick with kImKickReasonByOtherClient and this
    // client's type); the completion gets none once it is out.
    void kickOtherClient(const ImLoginClient& client, ImCompletion completion);

    void addObserver(std::weak_ptr<ImLoginObserver> observer);
    void removeObserver(const ImLoginObserver* observer);

    // What this service was asked, with the account where there is one (never a token).
    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;

    // `store` is the device's own, which says how far the device has caught up.
    ImLoginService(std::shared_ptr<ImServiceDoor> door, int clientType, std::shared_ptr<ImClientStore> store);
    // What the service told the device.
    void beKicked(int reason, int clientType);
    void loginClientsChanged();
    void retryAutoLogin();
    // The service became unreachable: a signed-in client hears the network change and the
    // lost link.
    void loseConnection();
    double signedInAt() const;

    // Asks the service to accept the account and reports the steps; none on success.
    std::optional<ImError> signIn(const std::string& account, const std::string& token);
    void tryAutoLogin();
    void reportSteps(std::initializer_list<int> steps);
    // Runs the work on the main loop's next turn, while this service lives.
    void later(const std::string& operation, std::function<void(ImLoginService&)> work);

    const int clientType_;
    const std::shared_ptr<ImClientStore> store_;
    CallLog callLog_{"ImLoginService"};
    ImObserverList<ImLoginObserver> observers_;

    mutable std::mutex mutex_;
    double signedInAt_ = 0;
    std::string account_;
    std::string pendingToken_;  // kept in memory only, while an automatic sign-in waits
    bool autoLoginPending_ = false;
    bool logined_ = false;
};

}  // namespace parlivo
