#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/im/ImError.h"

namespace parlivo {

// A messaging user as the friend list holds it.
struct ImUser {
    std::string userId;  // the messaging account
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

// The signed-in account's friends. The friend list is what a test or the device sets; a
// request completes on the main loop, with the error set for it (none: it went through), and
// an accepted add puts the account among the friends. One that went through reaches the other
// account as a friend notification (type 5) of its system notifications.
class ImUserService {
  public:
    using Completion = std::function<void(const std::optional<ImError>& error)>;

    std::vector<ImUser> myFriends() const;
    void requestFriend(const ImUserRequest& request, Completion completion);

    // The friends the account has (a test's or the device's).
    void setMyFriends(std::vector<ImUser> friends);
    // What the following requests answer; none: they go through.
    void setRequestError(std::optional<ImError> error);
    // Keeps the completions back until released: an answer that comes late.
    void holdCompletions();
    void releaseCompletions();
    // "ImUserService.requestFriend(<account>, <operation>, <message>)".
    const CallLog& callLog() const { return callLog_; }

  private:
    friend class ImClient;
    // What the service hears of a request that went through: the other account's notification.
    using RequestSink = std::function<void(const ImUserRequest& request)>;
    void setRequestSink(RequestSink sink);

    mutable std::mutex mutex_;
    RequestSink requestSink_;
    std::vector<ImUser> friends_;
    std::optional<ImError> requestError_;
    bool holding_ = false;
    std::vector<std::function<void()>> held_;
    CallLog callLog_{"ImUserService"};
};

}  // namespace parlivo
