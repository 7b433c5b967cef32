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
    std::lock_guard lock(mutex_);
    const std::optional<ImError> error = requestError_;
    if (!error && request.operation == ImUserOperationAdd) {
        friends_.push_back({request.userId});
    }
    if (!error && requestSink_) {
        MainLoop::main().post([sink = requestSink_, request] { sink(request); });
    }
    auto answer = [error, completion = std::move(completion)] {
        if (completion) {
            completion(error);
        }
    };
    if (holding_) {
        held_.push_back(std::move(answer));
    } else {
        MainLoop::main().post(std::move(answer));
    }
}

void ImUserService::setRequestSink(RequestSink sink) {
    std::lock_guard lock(mutex_);
    requestSink_ = std::move(sink);
}

void ImUserService::setMyFriends(std::vector<ImUser> friends) {
    std::lock_guard lock(mutex_);
    friends_ = std::move(friends);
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
    std::vector<std::function<void()>> released;
    {
        std::lock_guard lock(mutex_);
        holding_ = false;
        released.swap(held_);
    }
    for (auto& answer : released) {
        MainLoop::main().post(std::move(answer));
    }
}

}  // namespace parlivo
