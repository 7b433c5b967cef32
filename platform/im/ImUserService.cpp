#include "platform/im/ImUserService.h"

#include <utility>

#include "platform/core/MainLoop.h"

namespace parlivo {

std::vector<ImUser> ImUserService::myFriends() const {
    std::lock_guard lock(mutex_);
    return friends_;
}

void ImUserService::requestFriend(const ImUserRequest& request, Completion completion) {
    callLog_.record("requestFriend", {request.userId, std::to_string(request.operation), request.message});
    std::optional<ImError> error;
    {
        std::lock_guard lock(mutex_);
        error = requestError_;
        if (!error && request.operation == ImUserOperationAdd) {
            friends_.push_back({request.userId});
        }
    }
    MainLoop::main().post([error = std::move(error), completion = std::move(completion)] {
        if (completion) {
            completion(error);
        }
    });
}

void ImUserService::setMyFriends(std::vector<ImUser> friends) {
    std::lock_guard lock(mutex_);
    friends_ = std::move(friends);
}

void ImUserService::setRequestError(std::optional<ImError> error) {
    std::lock_guard lock(mutex_);
    requestError_ = std::move(error);
}

}  // namespace parlivo
