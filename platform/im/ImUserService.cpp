#include "platform/im/ImUserService.h"

#include <algorithm>
#include <utility>

#include "platform/im/ImServiceWork.h"
#include "platform/im/ImUserObserver.h"

namespace parlivo {

std::vector<ImUser> ImUserService::myFriends() const {
    const auto book = accountBook();
    return book.friends ? book.friends() : std::vector<ImUser>();
}

bool ImUserService::isUserInBlackList(const std::string& userId) const {
    return isListed(ImUserList::Black, userId);
}

std::vector<ImUser> ImUserService::myBlackList() const {
    const auto book = accountBook();
    std::vector<ImUser> users;
    for (auto& userId : book.listed ? book.listed(ImUserList::Black) : std::vector<std::string>()) {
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
    return !isListed(ImUserList::Muted, userId);
}

void ImUserService::updateNotifyStateForUser(bool notify, const std::string& userId, Completion completion) {
    callLog_.record("updateNotifyStateForUser", {notify ? "1" : "0", userId});
    changeList("updateNotifyStateForUser", ImUserList::Muted, userId, !notify, std::move(completion));
}

bool ImUserService::isListed(ImUserList list, const std::string& userId) const {
    const auto book = accountBook();
    if (!book.listed) {
        return false;
    }
    const auto users = book.listed(list);
    return std::find(users.begin(), users.end(), userId) != users.end();
}

void ImUserService::changeList(const std::string& call, ImUserList list, const std::string& userId,
                               bool listed, Completion completion) {
    std::optional<ImError> error;
    {
        std::lock_guard lock(mutex_);
        error = requestError_;
    }
    if (!error) {
        const auto book = accountBook();
        error = book.setListed
                    ? book.setListed(call, list, userId, listed)
                    : std::optional<ImError>(ImError{kImErrorNotSignedIn, "no account is signed in"});
    }
    completeWith(call, error, std::move(completion));
}

std::optional<ImError> ImUserService::reach(const std::string& call) const {
    {
        std::lock_guard lock(mutex_);
        if (requestError_) {
            return requestError_;
        }
    }
    const auto book = accountBook();
    return book.reach ? book.reach(call)
                      : std::optional<ImError>(ImError{kImErrorNotSignedIn, "no account is signed in"});
}

std::optional<ImUser> ImUserService::friendOf(const std::string& userId) const {
    const auto book = accountBook();
    return book.friendById ? book.friendById(userId) : std::nullopt;
}

void ImUserService::completeWith(const std::string& call, const std::optional<ImError>& error,
                                 Completion completion) {
    answer(call, [error, completion = std::move(completion)] {
        if (completion) {
            completion(error);
        }
    });
}

void ImUserService::requestFriend(const ImUserRequest& request, Completion completion) {
    callLog_.record("requestFriend", {request.userId, std::to_string(request.operation), request.message});
    auto error = reach("requestFriend");
    if (!error && request.operation == ImUserOperationAdd && !friendOf(request.userId)) {
        accountBook().changeFriend({request.userId}, true);
    }
    {
        std::lock_guard lock(mutex_);
        if (!error && requestSink_) {
            postServiceWork("requestFriend", [sink = requestSink_, request] { sink(request); });
        }
    }
    completeWith("requestFriend", error, std::move(completion));
}

void ImUserService::updateUser(const ImUser& user, Completion completion) {
    callLog_.record("updateUser", {user.userId, user.alias});
    auto error = reach("updateUser");
    if (!error) {
        if (auto known = friendOf(user.userId)) {
            known->alias = user.alias;
            accountBook().changeFriend(*known, true);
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
        logged.push_back(value.is_string() ? value.get<std::string>() : value.dump());
    }
    callLog_.record("updateMyUserInfo", logged);
    auto error = reach("updateMyUserInfo");
    if (!error) {
        accountBook().writeMyProfile(values);
    }
    completeWith("updateMyUserInfo", error, std::move(completion));
}

void ImUserService::deleteFriend(const std::string& userId, Completion completion) {
    callLog_.record("deleteFriend", {userId});
    auto error = reach("deleteFriend");
    if (!error) {
        if (const auto known = friendOf(userId)) {
            accountBook().changeFriend(*known, false);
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

ImUserInfo ImUserInfo::fromProfile(const Value& profile) {
    const auto text = [&](const char* key) {
        return profile.is_object() && profile.contains(key) && profile[key].is_string()
                   ? profile[key].get<std::string>()
                   : std::string();
    };
    ImUserInfo info;
    info.nickName = text("nickName");
    info.avatarUrl = text("avatarUrl");
    info.thumbAvatarUrl = text("thumbAvatarUrl");
    info.birth = text("birth");
    info.mobile = text("mobile");
    info.email = text("email");
    info.sign = text("sign");
    if (profile.is_object() && profile.contains("gender") && profile["gender"].is_number_integer()) {
        info.gender = profile["gender"].get<int>();
    }
    return info;
}

std::optional<ImUser> ImUserService::userInfo(const std::string& userId) const {
    if (const auto book = accountBook(); book.me) {
        if (auto me = book.me(); me && me->userId == userId) {
            return me;
        }
    }
    // One friend looked up, not the whole list: the kit asks this for every row of a list.
    std::optional<ImUser> user = friendOf(userId);
    std::lock_guard lock(mutex_);
    const auto byId = [&](const ImUser& each) { return each.userId == userId; };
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
    ProfileSource source;
    {
        std::lock_guard lock(mutex_);
        source = profileSource_;
    }
    std::vector<ImUser> found;
    const std::optional<ImError> error = source ? source(userIds, found) : std::optional<ImError>();
    if (!error) {
        std::lock_guard lock(mutex_);
        for (const auto& user : found) {
            std::erase_if(fetched_, [&](const ImUser& each) { return each.userId == user.userId; });
            fetched_.push_back(user);
        }
    }
    answer("fetchUserInfos",
           [error, found = error ? std::vector<ImUser>() : found, completion = std::move(completion)] {
               if (completion) {
                   completion(found, error);
               }
           });
}

void ImUserService::setProfileSource(ProfileSource source) {
    std::lock_guard lock(mutex_);
    profileSource_ = std::move(source);
}

void ImUserService::answer(const std::string& operation, std::function<void()> reply) {
    std::lock_guard lock(mutex_);
    if (holding_) {
        held_.emplace_back(operation, std::move(reply));
    } else {
        postServiceWork(operation, std::move(reply));
    }
}

void ImUserService::setRequestSink(RequestSink sink) {
    std::lock_guard lock(mutex_);
    requestSink_ = std::move(sink);
}

void ImUserService::setMyFriends(std::vector<ImUser> friends) {
    const auto book = accountBook();
    if (book.setFriends) {
        book.setFriends(friends);
    }
}

void ImUserService::setAccountBook(AccountBook book) {
    std::lock_guard lock(mutex_);
    accountBook_ = std::move(book);
}

ImUserService::AccountBook ImUserService::accountBook() const {
    std::lock_guard lock(mutex_);
    return accountBook_;
}

void ImUserService::setRequestError(std::optional<ImError> error) {
    std::lock_guard lock(mutex_);
    requestError_ = std::move(error);
}

void ImUserService::holdCompletions() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void ImUserService::releaseCompletions() {
    std::vector<std::pair<std::string, std::function<void()>>> released;
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
        released.swap(held_);
    }
    for (auto& [operation, answer] : released) {
        postServiceWork(operation, std::move(answer));
    }
}

}  // namespace parlivo
