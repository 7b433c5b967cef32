/*
 * Keeps a list of observer registrations and, on a post, calls the matching ones in the order they
 * were added. The mutex guards only the list: a post copies its matches under the lock and calls
 * them after releasing it, so a callback can come back into the center without deadlock. Entries
 * are shared, so a snapshot keeps them valid after they leave the list.
 */
#include "platform/core/NotificationCenter.h"

#include <algorithm>
#include <atomic>

#include "platform/core/SingleInstance.h"

namespace parlivo {

struct NotificationCenter::Entry {
    std::weak_ptr<const void> observer;
    // Kept apart from the weak pointer, which no longer yields an address once the observer's
    // destruction has begun.
    const void* address;
    std::string name;
    const void* sender;
    Callback callback;
    // Atomic because a post reads it without holding the mutex.
    std::atomic<bool> removed{false};
};

template <class Match>
void NotificationCenter::removeWhere(Match match) {
    // Destroying a callback can destroy what it captured, and a destructor there may call
    // removeObserver, which would lock the mutex again.
    std::vector<std::shared_ptr<Entry>> removed;  // their callbacks are released after the lock
    std::lock_guard lock(mutex_);
    // Stable, so the remaining observers are still called in the order they were added.
    const auto kept =
        std::stable_partition(entries_.begin(), entries_.end(), [&](const auto& e) { return !match(*e); });
    for (auto it = kept; it != entries_.end(); ++it) {
        (*it)->removed = true;
        removed.push_back(std::move(*it));
    }
    entries_.erase(kept, entries_.end());
}

NotificationCenter& NotificationCenter::defaultCenter() {
    return *SingleInstance<NotificationCenter>::get(
        [] { return std::shared_ptr<NotificationCenter>(new NotificationCenter()); });
}

void NotificationCenter::addObserver(std::weak_ptr<const void> observer, std::string name, const void* sender,
                                     Callback callback) {
    const void* address = observer.lock().get();
    if (address == nullptr || !callback) {
        return;
    }
    auto entry = std::make_shared<Entry>();
    entry->observer = std::move(observer);
    entry->address = address;
    entry->name = std::move(name);
    entry->sender = sender;
    entry->callback = std::move(callback);
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

void NotificationCenter::removeObserver(const void* observer) {
    removeWhere([observer](const Entry& entry) { return entry.address == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    removeWhere(
        [observer, &name](const Entry& entry) { return entry.address == observer && entry.name == name; });
}

void NotificationCenter::post(const std::string& name, std::any object, Value userInfo, const void* sender) {
    const Notification notification{name, std::move(object), std::move(userInfo), sender};
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_) {
            // An entry registered for sender A gets neither B's posts nor those with a null
            // sender.
            if (entry->name == name && (entry->sender == nullptr || entry->sender == sender)) {
                snapshot.push_back(entry);
            }
        }
    }
    bool sawExpired = false;
    for (const auto& entry : snapshot) {
        // Read just before each call, so a callback can still cancel a later one in this snapshot.
        if (entry->removed) {
            continue;
        }
        const std::shared_ptr<const void> alive = entry->observer.lock();
        if (!alive) {
            sawExpired = true;
            continue;
        }
        entry->callback(notification);
    }
    if (sawExpired) {
        // Sweeps expired entries under every name, not only the one posted.
        removeWhere([](const Entry& entry) { return entry.observer.expired(); });
    }
}

}  // namespace parlivo
