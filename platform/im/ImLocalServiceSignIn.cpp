// Signing devices in and out: the service's side of ImLoginService.
#include "platform/im/ImLocalService.h"
#include "platform/im/ImLoginObserver.h"

namespace parlivo {

namespace {

// Folds the two mobile client types into one; sameKind uses this to let a sign-in on either type
// displace a client of the other.
bool isMobile(int clientType) {
    return clientType == kImClientTypeMobile || clientType == kImClientTypeOtherMobile;
}

// One account may be signed in once per kind of client: both mobile types are one kind.
bool sameKind(int one, int other) {
    return one == other || (isMobile(one) && isMobile(other));
}

}  // namespace

// The call check runs before the store is read, so a call refused there gets its error whatever
// the account or token. An unknown account and a wrong token give different errors.
std::optional<ImError> ImLocalService::authenticate(const std::string& account, const std::string& token) {
    if (auto error = checkCall("login")) {
        return error;
    }
    const auto stored = store_->tokenOf(account);
    if (!stored) {
        return ImError{kImErrorAccountNotFound, "no such account"};
    }
    if (*stored != token) {
        return ImError{kImErrorInvalidToken, "wrong token"};
    }
    return std::nullopt;
}

void ImLocalService::signedIn(const std::string& account, const std::string& clientId, int clientType,
                              std::int64_t syncedSerial) {
    // One pass does both jobs: the client that just signed in catches up from syncedSerial, and
    // the account's other clients of the same kind are kicked. The id is compared first, because
    // the new client is of its own kind too and would otherwise be kicked.
    for (const auto& client : clients_.of(account)) {
        if (client.clientId == clientId) {
            delivery_.catchUp(account, *client.notices, syncedSerial);
        } else if (sameKind(client.clientType, clientType)) {
            client.notices->kicked(kImKickReasonByOtherClientLogin, clientType);
        }
    }
    tellLoginClientsChanged(account, clientId);
}

void ImLocalService::signedOut(const std::string& account, const std::string& clientId) {
    tellLoginClientsChanged(account, clientId);
}

std::vector<ImLoginClient> ImLocalService::loginClients(const std::string& account,
                                                        const std::string& clientId) const {
    std::vector<ImLoginClient> others;
    for (const auto& client : clients_.of(account)) {
        // The asking client is left out, and so are registered clients that are not signed in at
        // the moment.
        if (client.clientId != clientId && client.notices->isSignedIn()) {
            others.push_back({client.clientType, "linux", client.notices->signedInAt(), client.clientId});
        }
    }
    return others;
}

void ImLocalService::kickClient(const std::string& account, const std::string& kickedId, int byClientType) {
    for (const auto& client : clients_.of(account)) {
        if (client.clientId == kickedId) {
            client.notices->kicked(kImKickReasonByOtherClient, byClientType);
        }
    }
    // No client is named as the changed one here, so each client that still reports itself signed
    // in is told.
    tellLoginClientsChanged(account, {});
}

void ImLocalService::tellLoginClientsChanged(const std::string& account, const std::string& changedId) {
    for (const auto& client : clients_.of(account)) {
        if (client.clientId != changedId && client.notices->isSignedIn()) {
            client.notices->loginClientsChanged();
        }
    }
}

}  // namespace parlivo
