#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace parlivo {

// Wraps a callback so that it does nothing once its owner has gone, and keeps the owner alive
// while it runs. Every callback that may arrive after its screen or service was destroyed
// (request replies, timers, notifications) goes through it, so `this` can be captured safely:
//
//     NetworkServiceUser::requestX(..., weakCallback(weak_from_this(), [this](const auto& reply) {
//         show(reply);
//     }));
//
// The wrapper takes any arguments the callback takes; a callback that answers a value answers
// the value's default once the owner has gone.
template <class Callback>
auto weakCallback(std::weak_ptr<const void> owner, Callback callback) {
    return [owner = std::move(owner), callback = std::move(callback)](auto&&... args) mutable {
        using Result = std::invoke_result_t<Callback&, decltype(args)...>;
        const auto keepAlive = owner.lock();
        if (!keepAlive) {
            if constexpr (std::is_void_v<Result>) {
                return;
            } else {
                return Result{};
            }
        }
        return callback(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace parlivo
