/*
 * Carries out the signed-in account's calls on friends, black list, muted accounts and profiles
 * against the service behind door_, which keeps all of that. A request is logged first, then
 * checked; only when no error was met does it change the service, and the outcome goes to
 * door_->answer either way. What is kept here is the cache of fetched profiles and the error set
 * for requests, both guarded by mutex_. The queries read the service afresh on each call, and
 * userInfo lays the cached profile over what it reads.
 */
#include "platform/im/ImUserService.h"

#include <algorithm>
#include <utility>

#include "platform/im/ImServiceWork.h"
#include "platform/im/ImUserObserver.h"

namespace parlivo {

namespace {

// The key of the service's profile dictionary that a field tag writes; none for another tag.
const char* profileKeyOf(int tag) {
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
            // updateMyUserInfo takes this as the sign to leave the profile alone for the tag.
            return nullptr;
    }
}

// The friend as the user service hands it: the profile comes with the list, as the service
// syncs it.
ImUser friendUserOf(const ImFriendRecord& record) {
    // An empty profile gives no userInfo at all, so a reader can tell a friend without a profile
    // from one whose fields are blank.
    return {record.entry.userId, record.entry.alias,
            record.profile.empty() ? std::nullopt : std::optional(ImUserInfo::fromProfile(record.profile))};
}

}  // namespace

ImUserService::ImUserService(std::shared_ptr<ImServiceDoor> door) : ImClientService(std::move(door)) {}

std::vector<ImUser> ImUserService::myFriends() const {
    std::vector<ImUser> friends;
    for (const auto& record : door_->service().friendRecords(door_->account())) {
        friends.push_back(friendUserOf(record));
    }
    return friends;
}

bool ImUserService::isUserInBlackList(const std::string& userId) const {
    return isListed(ImUserList::Black, userId);
}

std::vector<ImUser> ImUserService::myBlackList() const {
    const auto account = door_->account();
    std::vector<ImUser> users;
    // The conditional yields a temporary vector that lives as long as the loop, so its ids may be
    // moved from. With no account signed in the service is not asked and the result is empty.
    for (auto& userId :
         account.empty() ? std::vector<std::string>() : door_->service().listed(ImUserList::Black, account)) {
        users.push_back({std::move(userId)});
    }
    return users;
}

void ImUserService::addToBlackList(const std::string& userId, Completion completion) {
    callLog_.record("addToBlackList", {userId});
    changeList("addToBlackList", ImUserList::Black, userId, true, std::move(completion));
}

void ImUserService::removeFromBlackList(const std::string& userId, Completion completion) {
    callLog_.record("removeFromBlackList", {userId});
    changeList("removeFromBlackList", ImUserList::Black, userId, false, std::move(completion));
}

bool ImUserService::notifyForNewMsg(const std::string& userId) const {
    // With no account signed in isListed answers false, so this answers true.
    return !isListed(ImUserList::Muted, userId);
}

void ImUserService::updateNotifyStateForUser(bool notify, const std::string& userId, Completion completion) {
    callLog_.record("updateNotifyStateForUser", {notify ? "1" : "0", userId});
    // The list holds the muted accounts, hence the inverted flag: turning alerts off for "u1" logs
    // "0" and "u1", and passes true to put "u1" on the list.
    changeList("updateNotifyStateForUser", ImUserList::Muted, userId, !notify, std::move(completion));
}

bool ImUserService::isListed(ImUserList list, const std::string& userId) const {
    const auto account = door_->account();
    if (account.empty()) {
        return false;
    }
    const auto users = door_->service().listed(list, account);
    return std::find(users.begin(), users.end(), userId) != users.end();
}

void ImUserService::changeList(const std::string& call, ImUserList list, const std::string& userId,
                               bool listed, Completion completion) {
    std::optional<ImError> error;
    {
        std::lock_guard lock(mutex_);
        // Copied in a scope of its own, so that the lock is released before the service is called.
        error = requestError_;
    }
    // The inner assignment both stores and tests the service's error. An error set for requests
    // comes first, and then checkCall is not reached.
    if (!error && !(error = door_->service().checkCall(call))) {
        // Read once, so the account found to be signed in is the very one whose list changes.
        const auto account = door_->account();
        if (account.empty()) {
            error = ImError{kImErrorNotSignedIn, "no account is signed in"};
        } else {
            door_->service().changeListed(list, account, userId, listed);
        }
    }
    completeWith(call, error, std::move(completion));
}

std::optional<ImError> ImUserService::reach(const std::string& call) const {
    {
        // The lock ends before the door is asked. The mutex is not recursive: a call that came
        // back into userInfoChanged on this thread with the lock still held would lock it twice.
        std::lock_guard lock(mutex_);
        if (requestError_) {
            return requestError_;
        }
    }
    if (auto error = door_->service().checkCall(call)) {
        return error;
    }
    if (door_->account().empty()) {
        return ImError{kImErrorNotSignedIn, "no account is signed in"};
    }
    return std::nullopt;
}

std::optional<ImUser> ImUserService::friendOf(const std::string& userId) const {
    const auto record = door_->service().friendRecord(door_->account(), userId);
    return record ? std::optional(friendUserOf(*record)) : std::nullopt;
}

void ImUserService::completeWith(const std::string& call, const std::optional<ImError>& error,
                                 Completion completion) {
    // The closure owns its copy of the error and the completion, so it does not depend on the
    // caller's variables. A call made without a completion still goes through the door.
    door_->answer(call, [error, completion = std::move(completion)] {
        if (completion) {
            completion(error);
        }
    });
}

void ImUserService::requestFriend(const ImUserRequest& request, Completion completion) {
    callLog_.record("requestFriend", {request.userId, std::to_string(request.operation), request.message});
    auto error = reach("requestFriend");
    // Someone who is a friend already is left alone: the entry passed here carries only the id,
    // with no alias. Operations other than an add leave the friends unchanged too.
    if (!error && request.operation == ImUserOperationAdd && !friendOf(request.userId)) {
        door_->service().changeFriend(door_->account(), {request.userId}, true);
    }
    if (!error) {
        // The other account hears of it as the service's own step, for whoever is signed in then.
        postServiceWork("requestFriend", [door = door_, request] {
            // The closure holds the door and not this object, so it does not need the object to be
            // alive. If nobody is signed in by then, nothing is sent, although the request itself
            // was accepted.
            if (const auto account = door->account(); !account.empty()) {
                door->service().requestFriend(account, request);
            }
        });
    }
    completeWith("requestFriend", error, std::move(completion));
}

void ImUserService::updateUser(const ImUser& user, Completion completion) {
    callLog_.record("updateUser", {user.userId, user.alias});
    auto error = reach("updateUser");
    if (!error) {
        // The change starts from the stored record and replaces the alias alone, so whatever else
        // the caller filled into `user` is not written.
        if (auto known = friendOf(user.userId)) {
            known->alias = user.alias;
            door_->service().changeFriend(door_->account(), *known, true);
        } else {
            error = ImError{kImErrorAccountNotFound, "not among the friends"};
        }
    }
    completeWith("updateUser", error, std::move(completion));
}

void ImUserService::updateMyUserInfo(const std::map<int, Value>& values, Completion completion) {
    std::vector<std::string> logged;
    for (const auto& [tag, value] : values) {
        logged.push_back(std::to_string(tag));
        // Texts are logged as they are, other values as dump() writes them. The map puts the tags
        // in ascending order, whatever order the caller added them in.
        logged.push_back(value.is_string() ? value.get<std::string>() : value.dump());
    }
    callLog_.record("updateMyUserInfo", logged);
    auto error = reach("updateMyUserInfo");
    if (!error) {
        const auto account = door_->account();
        // The profile is read, merged with the new values and written back whole, so fields
        // without a tag in `values` keep what they had.
        auto profile = door_->service().userProfile(account);
        // Anything but an object gives way to an empty one, so that the fields have a dictionary
        // to go into.
        if (!profile.is_object()) {
            profile = Value::object();
        }
        for (const auto& [tag, value] : values) {
            if (const char* key = profileKeyOf(tag)) {
                profile[key] = value;
            }
            if (tag == ImUserInfoFieldAvatar) {
                profile["thumbAvatarUrl"] = value;  // the service serves the picture as its own thumbnail
            }
        }
        door_->service().setUserProfile(account, profile);
    }
    completeWith("updateMyUserInfo", error, std::move(completion));
}

void ImUserService::deleteFriend(const std::string& userId, Completion completion) {
    callLog_.record("deleteFriend", {userId});
    auto error = reach("deleteFriend");
    if (!error) {
        // Looked up before the removal, so that the service is handed the full record, alias and
        // profile included.
        if (const auto known = friendOf(userId)) {
            door_->service().changeFriend(door_->account(), *known, false);
        } else {
            error = ImError{kImErrorAccountNotFound, "not among the friends"};
        }
    }
    completeWith("deleteFriend", error, std::move(completion));
}

void ImUserService::addObserver(std::weak_ptr<ImUserObserver> observer) {
    observers_.add(observer);
}

void ImUserService::removeObserver(const ImUserObserver* observer) {
    observers_.remove(observer);
}

void ImUserService::notify(std::function<void(ImUserObserver& observer)> call) {
    observers_.notify(std::move(call));
}

// userInfo prefers a fetched profile to the friend's record, so a stale one must be replaced here
// or it would hide the change. An account that was never fetched gets no cache entry. The lock is
// released before the observers are told: one that calls userInfo from its callback needs the same
// mutex, and finds the new profile.
void ImUserService::userInfoChanged(const ImUser& user) {
    {
        std::lock_guard lock(mutex_);
        for (auto& seen : fetched_) {
            if (seen.userId == user.userId) {
                seen.userInfo = user.userInfo;
            }
        }
    }
    notify([user](ImUserObserver& observer) { observer.onUserInfoChanged(user); });
}

std::optional<ImUser> ImUserService::userInfo(const std::string& userId) const {
    // The account's own record comes straight from the service and bypasses the cache.
    if (const auto account = door_->account(); !account.empty() && account == userId) {
        return ImUser{account, {}, ImUserInfo::fromProfile(door_->service().userProfile(account))};
    }
    // One friend looked up, not the whole list: the kit asks this for every row of a list.
    std::optional<ImUser> user = friendOf(userId);
    std::lock_guard lock(mutex_);
    const auto byId = [&](const ImUser& each) { return each.userId == userId; };
    // A fetched profile replaces the one in the friend's record, while the alias stays: a friend
    // "u1" with alias "Bob" keeps "Bob" and shows the fetched profile. An account that is no
    // friend gets a record of id and profile only.
    if (const auto seen = std::find_if(fetched_.begin(), fetched_.end(), byId); seen != fetched_.end()) {
        if (!user) {
            user = ImUser{userId};
        }
        user->userInfo = seen->userInfo;
    }
    return user;
}

void ImUserService::fetchUserInfos(const std::vector<std::string>& userIds, FetchCompletion completion) {
    callLog_.record("fetchUserInfos", userIds);
    std::vector<ImUser> found;
    // This check is the only one made: fetching needs no signed-in account and does not look at
    // requestError_.
    const auto error = door_->service().checkCall("fetchUserInfos");
    if (!error) {
        for (const auto& userId : userIds) {
            // Ids the service does not know are left out, so the result can be shorter than the
            // request.
            if (door_->service().hasAccount(userId)) {
                found.push_back({userId, {}, ImUserInfo::fromProfile(door_->service().userProfile(userId))});
            }
        }
    }
    if (!error) {
        std::lock_guard lock(mutex_);
        for (const auto& user : found) {
            // Dropping the older entry first keeps one per account, even when an id was asked for
            // twice. The cache is filled before the answer is handed over, so a completion can
            // already read it through userInfo.
            std::erase_if(fetched_, [&](const ImUser& each) { return each.userId == user.userId; });
            fetched_.push_back(user);
        }
    }
    door_->answer("fetchUserInfos",
                  [error, found = error ? std::vector<ImUser>() : found, completion = std::move(completion)] {
                      if (completion) {
                          completion(found, error);
                      }
                  });
}

void ImUserService::setMyFriends(std::vector<ImUser> friends) {
    const auto account = door_->account();
    if (account.empty()) {
        return;
    }
    std::vector<ImFriendEntry> entries;
    for (const auto& user : friends) {
        // Only id and alias are passed on; profiles in the given users are ignored.
        entries.push_back({user.userId, user.alias});
    }
    door_->service().replaceFriends(account, entries);
}

void ImUserService::setRequestError(std::optional<ImError> error) {
    std::lock_guard lock(mutex_);
    // Stays in force for request after request until it is set again, since using it does not
    // clear it.
    requestError_ = std::move(error);
}

}  // namespace parlivo
