#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/im/ImServiceWork.h"

namespace parlivo {

// The observers of one messaging service, held weakly. Calls are posted to the main loop as
// the service's work; when one runs, each observer that is still registered and alive gets
// it, so an observer removed or destroyed in the meantime (even by an earlier observer of the
// same call) is skipped.
template <class Observer>
class ImObserverList {
  public:
    void add(const std::weak_ptr<Observer>& observer) {
        const auto alive = observer.lock();
        if (!alive) {
            return;
        }
        std::lock_guard lock(state_->mutex);
        auto& entries = state_->entries;
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const Entry& entry) { return entry.address == alive.get(); });
        if (found == entries.end()) {
            entries.push_back({alive.get(), observer});
        } else {
            found->observer = observer;  // an old observer died and a new one took its address
        }
    }

    // By address, so an observer can remove itself from its destructor.
    void remove(const Observer* observer) {
        std::lock_guard lock(state_->mutex);
        std::erase_if(state_->entries, [&](const Entry& entry) { return entry.address == observer; });
    }

    void notify(std::function<void(Observer&)> call) {
        postServiceWork("observer calls", [weakState = std::weak_ptr<State>(state_), call = std::move(call)] {
            const auto state = weakState.lock();
            if (!state) {
                return;
            }
            for (const auto& address : state->addresses()) {
                if (const auto observer = state->find(address)) {
                    call(*observer);
                }
            }
        });
    }

    // On the calling thread, at once: for what the platform delivers off the main loop. Each
    // observer is let go of on the main loop afterwards, so one whose owner dropped it meanwhile
    // (a screen that closed) never ends on this thread.
    void notifyHere(const std::function<void(Observer&)>& call) {
        for (const auto& address : state_->addresses()) {
            if (auto observer = state_->find(address)) {
                call(*observer);
                MainLoop::main().post([observer = std::move(observer)] {});
            }
        }
    }

  private:
    struct Entry {
        const Observer* address;
        std::weak_ptr<Observer> observer;
    };
    struct State {
        std::mutex mutex;
        std::vector<Entry> entries;

        std::vector<const Observer*> addresses() {
            std::lock_guard lock(mutex);
            std::vector<const Observer*> result;
            for (const auto& entry : entries) {
                result.push_back(entry.address);
            }
            return result;
        }
        std::shared_ptr<Observer> find(const Observer* address) {
            std::lock_guard lock(mutex);
            for (const auto& entry : entries) {
                if (entry.address == address) {
                    return entry.observer.lock();
                }
            }
            return nullptr;
        }
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace parlivo
