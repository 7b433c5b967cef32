#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/core/Value.h"
#include "platform/im/ImClientService.h"
#include "platform/im/ImError.h"
#include "platform/im/ImObserverList.h"
#include "platform/im/ImUser.h"
#include "platform/im/ImUserList.h"

namespace parlivo {

class ImUserObserver;

// The signed-in account's friends, as the service's file keeps them for the account: every
// device of the account sees the same list, and none while no account is signed in. A request
// completes on the main loop, with the error set for it (none: it went through), and an
// accepted add puts the account among the friends (with no account signed in it answers
// kImErrorNotSignedIn). One that went through reaches the other account as a friend
// notification (type 5) of its system notifications. Every call meets the service's state:
// 408 offline, a failure set with ImLocalService::failNextCall for its name.
//
// The devices of the accounts a change concerns hear it through ImUserObserver: the account's
// own devices a change of its friends or black list, the account's and its friends' devices a
// change of its profile.
class ImUserService : public ImClientService {
  public:
    using Completion = std::function<void(const std::optional<ImError>& error)>;

    std::vector<ImUser> myFriends() const;
    void requestFriend(const ImUserRequest& request, Completion completion);
    // Keeps the friend's alias (`user.alias`, empty: none); the other fields are the service's.
    // A user who is not a friend answers kImErrorAccountNotFound, as does deleting one.
    void updateUser(const ImUser& user, Completion completion);
    // Writes the signed-in account's own profile, one value per field tag (texts, the gender a
    // number); a tag outside 3 to 9 is ignored. The account's devices and its friends' hear the
    // new profile through onUserInfoChanged, before the completion.
    void updateMyUserInfo(const std::map<int, Value>& values, Completion completion);
    // Takes the account off the signed-in account's friends (the other side keeps its own list).
    void deleteFriend(const std::string& userId, Completion completion);

    void addObserver(std::weak_ptr<ImUserObserver> observer);
    void removeObserver(const ImUserObserver* observer);

    // The signed-in account's black list, kept by the service: the messages of an account on
    // it never reach this one. Changes complete on the main loop (408 offline).
    bool isUserInBlackList(const std::string& userId) const;
    std::vector<ImUser> myBlackList() const;
    void addToBlackList(const std::string& userId, Completion completion);
    void removeFromBlackList(const std::string& userId, Completion completion);
    // Whether new messages of the account alert the signed-in one: yes unless turned off.
    bool notifyForNewMsg(const std::string& userId) const;
    void updateNotifyStateForUser(bool notify, const std::string& userId, Completion completion);

    using FetchCompletion =
        std::function<void(const std::vector<ImUser>& users, const std::optional<ImError>& error)>;
    // The client's cached record of the account: its friend entry and the profile fetched last;
    // none for an account that is neither. The signed-in account's own record always.
    std::optional<ImUser> userInfo(const std::string& userId) const;
    // Asks the service for the accounts' profiles and caches those it knows; the completion
    // runs on the main loop with the users fetched, or with the error (408 offline).
    void fetchUserInfos(const std::vector<std::string>& userIds, FetchCompletion completion);

    // Replaces the signed-in account's friends in the service (a test's or the device's);
    // nothing while no account is signed in.
    void setMyFriends(std::vector<ImUser> friends);
    // What the following requests answer; none: they go through.
    void setRequestError(std::optional<ImError> error);
    // "ImUserService.requestFriend(<account>, <operation>, <message>)",
    // "ImUserService.updateUser(<account>, <alias>)", "ImUserService.deleteFriend(<account>)",
    // "ImUserService.fetchUserInfos(<account>, …)", "ImUserService.updateMyUserInfo(<tag>, <value>, …)",
    // "ImUserService.addToBlackList(<account>)", "ImUserService.removeFromBlackList(<account>)",
    // "ImUserService.updateNotifyStateForUser(<0|1>, <account>)".
    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;

    explicit ImUserService(std::shared_ptr<ImServiceDoor> door);
    bool isListed(ImUserList list, const std::string& userId) const;
    void changeList(const std::string& call, ImUserList list, const std::string& userId, bool listed,
                    Completion completion);
    // The error the call meets before the service does anything: a test's, then the service's,
    // then no account signed in.
    std::optional<ImError> reach(const std::string& call) const;
    // The friend's record, when the account is a friend.
    std::optional<ImUser> friendOf(const std::string& userId) const;
    void completeWith(const std::string& call, const std::optional<ImError>& error, Completion completion);
    void notify(std::function<void(ImUserObserver& observer)> call);
    // A profile the service changed: kept in place of one fetched before, then heard.
    void userInfoChanged(const ImUser& user);

    mutable std::mutex mutex_;
    std::vector<ImUser> fetched_;
    std::optional<ImError> requestError_;
    CallLog callLog_{"ImUserService"};
    ImObserverList<ImUserObserver> observers_;
};

}  // namespace parlivo
