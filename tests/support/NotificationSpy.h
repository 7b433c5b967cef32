#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"

namespace parlivo::testing {

// Records the posts of one notification, from any thread, from its creation until it is
// destroyed.
class NotificationSpy {
  public:
    explicit NotificationSpy(std::string name);
    NotificationSpy(const NotificationSpy&) = delete;
    NotificationSpy& operator=(const NotificationSpy&) = delete;

    int count() const;
    // Each post, in order.
    std::vector<Notification> posts() const;

  private:
    struct Record {
        mutable std::mutex mutex;
        std::vector<Notification> posts;
    };
    std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

}  // namespace parlivo::testing
