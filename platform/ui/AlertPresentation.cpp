/*
 * Keeps one shared list of the alerts on screen, in the order they were shown, and a count of
 * showings. Each function takes the same mutex for its whole access to the list. The list's shared
 * pointers own the alerts, so withdrawing one may destroy it.
 */
#include "platform/ui/AlertPresentation.h"

#include <algorithm>
#include <mutex>

#include "platform/core/SingleInstance.h"

namespace parlivo::ui {

namespace {

struct Presentation {
    std::mutex mutex;
    std::vector<std::shared_ptr<PresentedAlert>> alerts;
    std::size_t everShown = 0;
};

Presentation& presentation() {
    return *SingleInstance<Presentation>::get();
}

}  // namespace

std::vector<std::shared_ptr<PresentedAlert>> visibleAlerts() {
    auto& shared = presentation();
    const std::lock_guard lock(shared.mutex);
    // Returns a copy made under the lock, so a caller can press or dismiss alerts while walking
    // it.
    return shared.alerts;
}

std::size_t alertsEverShown() {
    auto& shared = presentation();
    const std::lock_guard lock(shared.mutex);
    return shared.everShown;
}

void AlertPresentation::present(const std::shared_ptr<PresentedAlert>& alert) {
    if (!alert) {
        return;
    }
    auto& shared = presentation();
    const std::lock_guard lock(shared.mutex);
    // A repeated call neither moves the alert nor raises the count.
    if (std::find(shared.alerts.begin(), shared.alerts.end(), alert) == shared.alerts.end()) {
        shared.alerts.push_back(alert);
        ++shared.everShown;
    }
}

void AlertPresentation::withdraw(const PresentedAlert* alert) {
    std::shared_ptr<PresentedAlert> released;  // let go after the lock: its views may call back
    auto& shared = presentation();
    {
        const std::lock_guard lock(shared.mutex);
        const auto found = std::find_if(shared.alerts.begin(), shared.alerts.end(),
                                        [alert](const auto& candidate) { return candidate.get() == alert; });
        if (found == shared.alerts.end()) {
            return;
        }
        // Moving the pointer out first means that erase destroys only an empty one. The alert
        // itself goes when released does, after the inner block has unlocked the mutex, which must
        // not be locked twice by one thread.
        released = std::move(*found);
        shared.alerts.erase(found);
    }
}

bool AlertPresentation::isPresented(const PresentedAlert* alert) {
    auto& shared = presentation();
    const std::lock_guard lock(shared.mutex);
    // Compares addresses only and never dereferences alert.
    return std::any_of(shared.alerts.begin(), shared.alerts.end(),
                       [alert](const auto& candidate) { return candidate.get() == alert; });
}

}  // namespace parlivo::ui
