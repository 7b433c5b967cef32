#include "platform/core/BusyRegistry.h"

#include <atomic>
#include <mutex>

#include "platform/core/MainLoop.h"

namespace parlivo {

namespace {

// All parties together: work handed from one party to another is counted by the second
// before the first lets go, so this never touches zero while anything is under way.
std::atomic<int> busyTotal{0};

// The last work ending is news for a main loop waiting until everything is quiet: it sleeps
// until woken, and the party's follow-up was posted (and run) before this count dropped.
void takeAway(int count) {
    if (count != 0 && busyTotal.fetch_sub(count) == count) {
        MainLoop::wakeMain();
    }
}

}  // namespace

struct BusyCounter::State {
    explicit State(std::string name) : name(std::move(name)) {}
    // Work still counted when the last holder goes (a callback dropped before it ended its
    // work) must not keep every later wait busy.
    ~State() { takeAway(count.load()); }

    void begin() {
        ++count;
        ++busyTotal;
    }
    void end() {
        --count;
        takeAway(1);
    }

    const std::string name;
    std::atomic<int> count{0};
};

struct BusyRegistry::Parties {
    std::mutex mutex;
    std::vector<std::weak_ptr<const BusyCounter::State>> states;  // in the order they were made
};

BusyRegistry::Parties& BusyRegistry::parties() {
    static Parties parties;
    return parties;
}

BusyCounter::BusyCounter(std::string name) : state_(std::make_shared<State>(std::move(name))) {
    auto& parties = BusyRegistry::parties();
    std::lock_guard lock(parties.mutex);
    std::erase_if(parties.states, [](const auto& state) { return state.expired(); });
    parties.states.push_back(state_);
}

void BusyCounter::begin() const {
    state_->begin();
}

void BusyCounter::end() const {
    state_->end();
}

std::shared_ptr<const void> BusyCounter::hold() const {
    state_->begin();
    return std::shared_ptr<const void>(state_.get(), [state = state_](const void*) { state->end(); });
}

int BusyCounter::count() const {
    return state_->count.load();
}

bool BusyRegistry::isQuiet() {
    return busyTotal.load() == 0;
}

bool BusyRegistry::isIdle(const MainLoop& loop) {
    return isQuiet() && !loop.hasReadyWork();
}

std::vector<BusyRegistry::Party> BusyRegistry::busyParties() {
    std::vector<Party> busy;
    auto& all = parties();
    std::lock_guard lock(all.mutex);
    for (const auto& weak : all.states) {
        if (const auto state = weak.lock()) {
            if (const int count = state->count.load(); count != 0) {
                busy.push_back({state->name, count});
            }
        }
    }
    return busy;
}

std::string BusyRegistry::describeBusyParties() {
    std::string description;
    for (const auto& party : busyParties()) {
        description +=
            (description.empty() ? "" : ", ") + party.name + " (" + std::to_string(party.count) + ")";
    }
    return description;
}

}  // namespace parlivo
