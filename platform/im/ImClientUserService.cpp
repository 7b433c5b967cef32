// How the user service of this device reaches the local service, for whichever account is
// signed in here when it asks.
#include <map>
#include <optional>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImUserObserver.h"

namespace parlivo {

namespace {

// The account signed in on the device; empty while none is.
std::string accountSignedIn(const std::weak_ptr<ImLoginService>& login) {
    // The closures below hold the login service weakly, so keeping one does not keep that service
    // alive. Once it is gone, the answer is the same as with nobody signed in.
    const auto signedIn = login.lock();
    return signedIn ? signedIn->currentAccount() : std::string();
}

// The key of the service's profile dictionary that a field tag writes; none for another tag.
const char* profileKeyOf(int tag) {
    // A tag without a key here answers null, and the profile writer in accountBook then skips that
    // value.
    switch (tag) {
        case ImUserInfoFieldNick:
            return "nickName";
        case ImUserInfoFieldAvatar:
            return "avatarUrl";
        case ImUserInfoFieldSign:
            return "sign";
        case ImUserInfoFieldGender:
            return "gender";
        case ImUserInfoFieldEmail:
            return "email";
        case ImUserInfoFieldBirth:
            return "birth";
        case ImUserInfoFieldMobile:
            return "mobile";
        default:
            return nullptr;
    }
}

// The friend as the user service hands it: the profile comes with the list, as the service
// syncs it.
ImUser friendUserOf(const ImFriendRecord& record) {
    // An empty profile becomes no info at all, not an ImUserInfo built from nothing, so a caller
    // can tell a friend without a profile.
    return {record.entry.userId, record.entry.alias,
            record.profile.empty() ? std::nullopt : std::optional(ImUserInfo::fromProfile(record.profile))};
}

}  // namespace

ImUserService::RequestSink ImClient::friendRequestSink() const {
    // The closure captures service_ and the login pointer, not the client. The account is looked
    // up on each call, so a later sign-in changes the sender without a new sink.
    return [service = service_, login = std::weak_ptr(loginService_)](const ImUserRequest& request) {
        const auto account = accountSignedIn(login);
        // With nobody signed in the request is dropped, and since the sink returns nothing, the
        // caller is not told.
        if (account.empty()) {
            return;
        }
        ImSystemNotification notification;
        notification.type = ImSystemNotificationTypeFriendAdd;
        notification.sourceID = account;
        notification.targetID = request.userId;
        notification.postscript = request.message;
        // Every request goes out under the one FriendAdd type; the operation carried here is what
        // tells them apart.
        notification.attachment.operationType = request.operation;
        service->postSystemNotification(request.userId, notification);
    };
}

ImUserService::AccountBook ImClient::accountBook() const {
    const auto login = std::weak_ptr(loginService_);
    // These callables are matched to AccountBook by position alone, so adding or moving one must
    // follow the order declared there.
    return {[service = service_, login] {
                std::vector<ImUser> friends;
                for (const auto& record : service->friendRecords(accountSignedIn(login))) {
                    friends.push_back(friendUserOf(record));
                }
                return friends;
            },
            [service = service_, login](const std::vector<ImUser>& friends) {
                const auto account = accountSignedIn(login);
                // NO here means that nothing was changed.
                if (account.empty()) {
                    return false;
                }
                // The given list replaces the stored one: with A and B stored and B and C given, A
                // and B are removed, then B and C added. B thus takes its new alias, and an empty
                // list clears all. Only the id and alias are handed on, not the user's info.
                for (const auto& entry : service->friends(account)) {
                    service->removeFriend(account, entry.userId);
                }
                for (const auto& user : friends) {
                    service->addFriend(account, user.userId, user.alias);
                }
                return true;
            },
            [service = service_, login](const std::string& call) -> std::optional<ImError> {
                // The service's own refusal comes first, so it is the error reported even when
                // nobody is signed in either.
                if (auto error = service->checkCall(call)) {
                    return error;
                }
                if (accountSignedIn(login).empty()) {
                    return ImError{kImErrorNotSignedIn, "no account is signed in"};
                }
                return std::nullopt;
            },
            [service = service_, login](const ImUser& user, bool keep) {
                const auto account = accountSignedIn(login);
                if (keep) {
                    service->addFriend(account, user.userId, user.alias);
                } else {
                    service->removeFriend(account, user.userId);
                }
                // The observers are told only after the change has been handed to the service, for
                // an addition and a removal alike. The callback carries its own copy of the user.
                service->tellUserObservers(
                    account, [user](ImUserObserver& observer) { observer.onFriendChanged(user); });
            },
            [service = service_, login](ImUserList list) {
                const auto account = accountSignedIn(login);
                // Signed out reads as an empty list, without asking the service.
                return account.empty() ? std::vector<std::string>() : service->listed(list, account);
            },
            [service = service_, login](const std::string& call, ImUserList list, const std::string& userId,
                                        bool listed) -> std::optional<ImError> {
                if (auto error = service->checkCall(call)) {
                    return error;
                }
                const auto account = accountSignedIn(login);
                if (account.empty()) {
                    return ImError{kImErrorNotSignedIn, "no account is signed in"};
                }
                service->setListed(list, account, userId, listed);
                // Only the black list is announced, and without comparing to the earlier state, so
                // setting the same value again announces it again.
                if (list == ImUserList::Black) {
                    service->tellUserObservers(
                        account, [](ImUserObserver& observer) { observer.onBlackListChanged(); });
                }
                return std::nullopt;
            },
            [service = service_, login]() -> std::optional<ImUser> {
                const auto account = accountSignedIn(login);
                if (account.empty()) {
                    return std::nullopt;
                }
                // Unlike a friend's, this info is built even from an empty profile, and the alias
                // stays empty.
                return ImUser{account, {}, ImUserInfo::fromProfile(service->userProfile(account))};
            },
            [service = service_, login](const std::map<int, Value>& values) {
                const auto account = accountSignedIn(login);
                auto profile = service->userProfile(account);
                // The new values are laid over the stored profile because the whole of it is
                // written back: changing only the sign keeps the nickName. Setting by key needs an
                // object, so anything else is replaced by an empty one first.
                if (!profile.is_object()) {
                    profile = Value::object();
                }
                for (const auto& [tag, value] : values) {
                    if (const char* key = profileKeyOf(tag)) {
                        profile[key] = value;
                    }
                    // An avatar writes two keys; with avatarUrl alone, an earlier thumbnail would
                    // stay beside the new picture.
                    if (tag == ImUserInfoFieldAvatar) {
                        profile["thumbAvatarUrl"] =
                            value;  // the service serves the picture as its own thumbnail
                    }
                }
                service->setUserProfile(account, profile);
            },
            [service = service_, login](const std::string& userId) -> std::optional<ImUser> {
                const auto record = service->friendRecord(accountSignedIn(login), userId);
                return record ? std::optional(friendUserOf(*record)) : std::nullopt;
            }};
}

ImUserService::ProfileSource ImClient::profileSource() const {
    return [service = service_](const std::vector<std::string>& userIds, std::vector<ImUser>& found) {
        if (auto error = service->checkCall("fetchUserInfos")) {
            return error;
        }
        for (const auto& userId : userIds) {
            // Unknown ids are skipped, so match the results by id and not by position: for a, x, b
            // with x unknown, a and b are appended.
            if (service->hasAccount(userId)) {
                found.push_back({userId, {}, ImUserInfo::fromProfile(service->userProfile(userId))});
            }
        }
        // The type is spelled out because both returns of this lambda must deduce the same type; a
        // bare nullopt would not compile.
        return std::optional<ImError>();
    };
}

}  // namespace parlivo
