/*
 * Counts the live holds in one shared state under a mutex and blocks waiters on a condition
 * variable until the count is zero.
 */
#include "platform/core/FirstScreenHold.h"

#include <condition_variable>
#include <mutex>

namespace parlivo {

namespace {

struct Holds {
    std::mutex mutex;
    std::condition_variable released;
    int count = 0;
};

Holds& holds() {
    static Holds instance;
    return instance;
}

}  // namespace

FirstScreenHold::FirstScreenHold() {
    std::lock_guard lock(holds().mutex);
    ++holds().count;
}

FirstScreenHold::~FirstScreenHold() {
    {
        std::lock_guard lock(holds().mutex);
        --holds().count;
    }
    holds().released.notify_all();
}

void FirstScreenHold::waitUntilReleased() {
    std::unique_lock lock(holds().mutex);
    // With two holds alive, the first release wakes the waiters, which see 1 and sleep on.
    holds().released.wait(lock, [] { return holds().count == 0; });
}

}  // namespace parlivo
