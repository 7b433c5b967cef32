#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace parlivo::ui {

// The targets of a control, a gesture recogniser or a bar item: actions registered with their
// owner and an event mask. The owner is held weakly: an action whose owner has been destroyed
// is never called (and is dropped), and the owner is kept alive while its action runs. Actions
// may add and remove targets while they are sent; one added during a send waits for the next,
// one removed during a send is not called.
template <class... Args>
class TargetActions {
  public:
    using Action = std::function<void(Args...)>;

    // `owner` is the object the action belongs to (usually the screen or view that registered
    // it); pass the sender itself when the action belongs to nothing else. An empty owner is
    // never called.
    void add(std::weak_ptr<const void> owner, unsigned events, Action action) {
        auto entry = std::make_shared<Entry>();
        entry->owner = std::move(owner);
        entry->ownerAddress = entry->owner.lock().get();
        entry->events = events;
        entry->action = std::move(action);
        entries_.push_back(std::move(entry));
    }

    // Removes the owner's actions for any of `events` (all of them with ~0u); a null owner
    // removes every action for those events.
    void remove(const void* owner, unsigned events) {
        std::erase_if(entries_, [&](const std::shared_ptr<Entry>& entry) {
            if ((owner != nullptr && entry->ownerAddress != owner) || (entry->events & events) == 0) {
                return false;
            }
            entry->events &= ~events;
            if (entry->events != 0) {
                return false;
            }
            entry->removed = true;
            return true;
        });
    }

    // Calls, in the order they were added, the live actions registered for any of `events`.
    void send(unsigned events, Args... args) {
        pruneExpired();
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->removed || (entry->events & events) == 0) {
                continue;
            }
            const auto keepAlive = entry->owner.lock();
            if (!keepAlive) {
                continue;
            }
            const auto action = entry->action;  // the entry may be removed by its own action
            action(args...);
        }
    }

    // Whether a live action is registered for any of `events`.
    bool hasActionsFor(unsigned events) const {
        for (const auto& entry : entries_) {
            if ((entry->events & events) != 0 && !entry->owner.expired()) {
                return true;
            }
        }
        return false;
    }

  private:
    struct Entry {
        std::weak_ptr<const void> owner;
        const void* ownerAddress = nullptr;
        unsigned events = 0;
        Action action;
        bool removed = false;
    };

    void pruneExpired() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& entry) {
            if (!entry->owner.expired()) {
                return false;
            }
            entry->removed = true;
            return true;
        });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace parlivo::ui
