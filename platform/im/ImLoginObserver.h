#pragma once

#include "platform/im/ImError.h"

namespace parlivo {

// The steps of a sign-in as the client reports them through ImLoginObserver::onLogin.
enum ImLoginStep : int {
    kImLoginStepLinking = 1,
    kImLoginStepLinkOK = 2,
    kImLoginStepLinkFailed = 3,
    kImLoginStepLogining = 4,
    kImLoginStepLoginOK = 5,
    kImLoginStepLoginFailed = 6,
    kImLoginStepSyncing = 7,
    kImLoginStepSyncOK = 8,
    kImLoginStepLoseConnection = 9,
    kImLoginStepNetChanged = 10,
};

// Why the service signed a client out (ImLoginObserver::onKick).
enum ImKickReason : int {
    kImKickReasonByOtherClientLogin = 1,  // the same account signed in on another client
    kImKickReasonByServer = 2,
    kImKickReasonByOtherClient = 3,  // another client of the account signed this one off
};

// The kinds of client, as onKick reports the kicking one: 1 or 2 mobile, 4 computer, 16 web.
enum ImClientType : int {
    kImClientTypeOtherMobile = 1,
    kImClientTypeMobile = 2,
    kImClientTypeComputer = 4,
    kImClientTypeWeb = 16,
};

// Observer of the login service; every operation is optional. Called on the main thread.
class ImLoginObserver {
  public:
    virtual ~ImLoginObserver() = default;

    virtual void onLogin(int step) { (void)step; }
    // The service signed this client out because of `code` (an ImKickReason); `clientType`
    // is the kind of the client that caused it.
    virtual void onKick(int code, int clientType) {
        (void)code;
        (void)clientType;
    }
    // The service definitely refused the automatic sign-in (wrong token, account gone). An
    // unreachable service is never reported here: the client waits and tries again.
    virtual void onAutoLoginFailed(const ImError& error) { (void)error; }
    virtual void onMultiLoginClientsChanged() {}
};

}  // namespace parlivo
