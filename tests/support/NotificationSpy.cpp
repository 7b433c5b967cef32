#include "tests/support/NotificationSpy.h"

namespace parlivo::testing {

NotificationSpy::NotificationSpy(std::string name) {
    // The record is the observer, so the spy stops listening when it goes.
    NotificationCenter::defaultCenter().addObserver(
        record_, std::move(name), nullptr, [record = record_.get()](const Notification& notification) {
            std::lock_guard lock(record->mutex);
            record->posts.push_back(notification);
        });
}

int NotificationSpy::count() const {
    std::lock_guard lock(record_->mutex);
    return static_cast<int>(record_->posts.size());
}

std::vector<Notification> NotificationSpy::posts() const {
    std::lock_guard lock(record_->mutex);
    return record_->posts;
}

}  // namespace parlivo::testing
