#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/DispatchQueue.h"

namespace parlivo {

// Wraps a callback so that it does nothing once its owner has gone, and keeps the owner alive
// while it runs. Every callback that may arrive after its owner was destroyed (timers,
// notifications, alert buttons) goes through it or weakCallbackOnMain below, so `this` can be
// captured safely (a screen's requests go through its request sender, built on them):
//
//     Timer::scheduled(1.0, true, weakCallback(weak_from_this(), [this](Timer&) { tick(); }));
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

// As weakCallback, for a callback that belongs on the main thread: the wrapper may be called on
// any thread and posts the call, with copies of its arguments, to the main queue, where it runs
// only if the owner still lives then. It is posted even from the main thread, so a reply never
// runs inside the code that sent its request.
template <class Callback>
auto weakCallbackOnMain(std::weak_ptr<const void> owner, Callback callback) {
    auto shared = std::make_shared<Callback>(std::move(callback));
    return [owner = std::move(owner), shared = std::move(shared)](auto&&... args) {
        DispatchQueue::main()->async(
            [owner, shared, ... copies = std::decay_t<decltype(args)>(std::forward<decltype(args)>(args))] {
                if (const auto keepAlive = owner.lock()) {
                    (*shared)(copies...);
                }
            });
    };
}

// Runs `work` on the main thread after the current turn, only if `owner` still lives then: how
// a view, cell or screen takes a report that a manager made on its own queue.
template <class Work>
void asyncOnMain(std::weak_ptr<const void> owner, Work work) {
    weakCallbackOnMain(std::move(owner), std::move(work))();
}

// The named exception to asyncOnMain: runs `work` on the main thread after the current turn,
// keeping `owner` alive until it has run, for an update that must reach its owner even when
// everyone else has let go of it meanwhile; say why beside it.
template <class Work>
void asyncOnMainKeeping(std::shared_ptr<const void> owner, Work work) {
    DispatchQueue::main()->async([owner = std::move(owner), work = std::move(work)]() mutable { work(); });
}

}  // namespace parlivo
