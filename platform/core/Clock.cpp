#include "platform/core/Clock.h"

#include <chrono>
#include <mutex>
#include <stdexcept>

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

Clock::MonotonicWait Clock::waitOnMonotonic(std::string what) {
    (void)what;
    return nullptr;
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
    if (time != now()) {
        std::lock_guard lock(waits_->mutex);
        if (!waits_->waiting.empty()) {
            std::string message = "ManualClock::set cannot move the wall time alone while work runs by ";
            message += "the monotonic time (";
            for (std::size_t index = 0; index < waits_->waiting.size(); ++index) {
                message += (index == 0 ? "" : ", ") + waits_->waiting[index].second;
            }
            message +=
                "): it would be left behind; advance moves both (driver.advanceClock in a screen test)";
            throw std::logic_error(message);
        }
    }
    now_.store(time);
}

double ManualClock::monotonicNow() const {
    return monotonic_.load();
}

void ManualClock::advance(double seconds) {
    now_.store(now() + seconds);
    monotonic_.store(monotonic_.load() + seconds);
}

Clock::MonotonicWait ManualClock::waitOnMonotonic(std::string what) {
    // Takes itself off the list when the last holder lets it go.
    struct Handle {
        Handle(std::weak_ptr<Waits> waits, std::uint64_t number) : waits(std::move(waits)), number(number) {}
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        ~Handle() {
            if (const auto shared = waits.lock()) {
                std::lock_guard lock(shared->mutex);
                std::erase_if(shared->waiting, [this](const auto& entry) { return entry.first == number; });
            }
        }
        const std::weak_ptr<Waits> waits;
        const std::uint64_t number;
    };
    std::lock_guard lock(waits_->mutex);
    const std::uint64_t number = waits_->next++;
    waits_->waiting.emplace_back(number, std::move(what));
    return std::make_shared<const Handle>(waits_, number);
}

}  // namespace parlivo
