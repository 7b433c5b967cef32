#include "platform/core/Clock.h"

#include <chrono>
#include <mutex>

namespace parlivo {

namespace {

// Neither is ever destroyed: a thread that outlives main (the network engine's, still polling
// while the process exits) reads the time after static objects are gone.
std::mutex& clockMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::shared_ptr<Clock>& installedClock() {
    static auto* clock = new std::shared_ptr<Clock>(std::make_shared<SystemClock>());
    return *clock;
}

}  // namespace

// A copy of the pointer, so a clock replaced by another thread stays alive while it is read.
std::shared_ptr<Clock> Clock::current() {
    std::lock_guard lock(clockMutex());
    return installedClock();
}

void Clock::install(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(clockMutex());
    installedClock() = std::move(clock);
}

void Clock::resetForTesting() {
    install(std::make_shared<SystemClock>());
}

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::monotonicNow() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ManualClock::now() const {
    return now_.load();
}

void ManualClock::set(double time) {
    now_.store(time);
}

double ManualClock::monotonicNow() const {
    return monotonic_.load();
}

void ManualClock::advance(double seconds) {
    set(now() + seconds);
    monotonic_.store(monotonic_.load() + seconds);
}

}  // namespace parlivo
