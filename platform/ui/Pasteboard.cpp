/*
 * Guards one optional string with a mutex, so that threads can set and read it concurrently;
 * string() returns a copy made under the lock.
 */
#include "platform/ui/Pasteboard.h"

#include <utility>

#include "platform/core/SingleInstance.h"

namespace parlivo::ui {

std::shared_ptr<Pasteboard> Pasteboard::generalPasteboard() {
    return SingleInstance<Pasteboard>::get();
}

void Pasteboard::setString(std::string text) {
    const std::lock_guard lock(mutex_);
    string_ = std::move(text);
}

std::optional<std::string> Pasteboard::string() const {
    const std::lock_guard lock(mutex_);
    return string_;
}

}  // namespace parlivo::ui
