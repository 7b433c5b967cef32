#pragma once

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace parlivo {

struct Notification {
    std::string name;
    std::any object;
    Value userInfo;
    const void* sender = nullptr;

    // The object as a T, or null when it holds something else or nothing.
    template <class T>
    const T* objectAs() const {
        return std::any_cast<T>(&object);
    }
};

// Delivers notifications synchronously on the posting thread. Observers are held weakly: one
// that has been destroyed or removed, even during the post that is running, is never called,
// and one being called is kept alive until its callback returns. Callbacks may post, add and
// remove observers.
class NotificationCenter {
  public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // `sender` null receives the name from every sender; otherwise only posts from `sender`.
    void addObserver(std::weak_ptr<const void> observer, std::string name, const void* sender,
                     Callback callback);
    // By the observer's address, so an observer can remove itself from its destructor.
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);

    void post(const std::string& name, std::any object = {}, Value userInfo = {},
              const void* sender = nullptr);

  private:
    struct Entry;

    NotificationCenter() = default;
    template <class Match>
    void removeWhere(Match match);

    std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace parlivo
