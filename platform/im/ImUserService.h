#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/core/Value.h"
#include "platform/im/ImError.h"

namespace parlivo {

// A user's profile as the service keeps it (keys "nickName", "avatarUrl", "thumbAvatarUrl",
// "gender" of the service's profile dictionary).
struct ImUserInfo {
    std::string nickName{};
    std::string avatarUrl{};
    std::string thumbAvatarUrl{};
    int gender = 0;  // 0 unknown, 1 male, 2 female

    static ImUserInfo fromProfile(const Value& profile);
};

// A messaging user as the client knows it: the friend list's entry and the fetched profile.
struct ImUser {
    std::string userId;                    // the messaging account
    std::string alias{};                   // the name the signed-in account gave this friend
    std::optional<ImUserInfo> userInfo{};  // none until fetched
};

enum ImUserOperation : int {
    ImUserOperationAdd = 1,      // becomes a friend at once
    ImUserOperationRequest = 2,  // asks the other side, who must accept
};

// A friend request: the other account, what is asked and the verification message.
struct ImUserRequest {
    std::string userId;
    int operation = ImUserOperationRequest;
    std::string message;
};

// The signed-in account's friends, as the service's file keeps them for the account: every
// device of the account sees the same list, and none while no account is signed in. A request
// completes on the main loop, with the error set for it (none: it went through), and an
// accepted add puts the account among the friends (with no account signed in it answers
// kImErrorNotSignedIn). One that went through reaches the other account as a friend
// notification (type 5) of its system notifications.
class ImUserService {
  public:
    using Completion = std::function<void(const std::optional<ImError>& error)>;

    std::vector<ImUser> myFriends() const;
    void requestFriend(const ImUserRequest& request, Completion completion);

    using FetchCompletion =
        std::function<void(const std::vector<ImUser>& users, const std::optional<ImError>& error)>;
    // The client's cached record of the account: its friend entry and the profile fetched last;
    // none for an account that is neither.
    std::optional<ImUser> userInfo(const std::string& userId) const;
    // Asks the service for the accounts' profiles and caches those it knows; the completion
    // runs on the main loop with the users fetched, or with the error (408 offline).
    void fetchUserInfos(const std::vector<std::string>& userIds, FetchCompletion completion);

    // Replaces the signed-in account's friends in the service (a test's or the device's);
    // nothing while no account is signed in.
    void setMyFriends(std::vector<ImUser> friends);
    // What the following requests answer; none: they go through.
    void setRequestError(std::optional<ImError> error);
    // Keeps the completions back until released: an answer that comes late.
    void holdCompletions();
    void releaseCompletions();
    // "ImUserService.requestFriend(<account>, <operation>, <message>)",
    // "ImUserService.fetchUserInfos(<account>, …)".
    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;
    // What the service hears of a request that went through: the other account's notification.
    using RequestSink = std::function<void(const ImUserRequest& request)>;
    void setRequestSink(RequestSink sink);
    // How a fetch reaches the service: the error the call meets, else the profiles it found.
    using ProfileSource = std::function<std::optional<ImError>(const std::vector<std::string>& userIds,
                                                               std::vector<ImUser>& found)>;
    void setProfileSource(ProfileSource source);
    // Where the signed-in account's friends are kept: read answers them (none while no account
    // is signed in), write replaces them (NO while no account is signed in).
    struct FriendBook {
        std::function<std::vector<ImUser>()> read;
        std::function<bool(const std::vector<ImUser>& friends)> write;
    };
    void setFriendBook(FriendBook book);
    bool writeFriends(const std::vector<ImUser>& friends);
    void answer(std::function<void()> answer);

    mutable std::mutex mutex_;
    RequestSink requestSink_;
    ProfileSource profileSource_;
    std::vector<ImUser> fetched_;
    FriendBook friendBook_;
    std::optional<ImError> requestError_;
    bool holding_ = false;
    std::vector<std::function<void()>> held_;
    CallLog callLog_{"ImUserService"};
};

}  // namespace parlivo
