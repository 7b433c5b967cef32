#include "platform/core/SingleInstance.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace parlivo {

namespace {

// Destructors that make instances are followed this many rounds; more is a cycle of
// destructors making each other's instances.
constexpr int kMostRounds = 16;

struct Registry {
    std::mutex mutex;
    std::vector<single_instance::Release> releases;  // in the order the instances were made
};

// Never destroyed, like the slots it lists.
Registry& registry() {
    static Registry* const shared = new Registry();
    return *shared;
}

std::vector<single_instance::Release> takeReleases() {
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    return std::exchange(shared.releases, {});
}

bool anyRegistered() {
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    return !shared.releases.empty();
}

}  // namespace

namespace single_instance {

void registerRelease(Release release) {
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    shared.releases.push_back(release);
}

void unregisterRelease(Release release) {
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    std::erase(shared.releases, release);
}

}  // namespace single_instance

void resetSingletonsForTesting() {
    for (int round = 0; round < kMostRounds; ++round) {
        auto releases = takeReleases();
        if (releases.empty()) {
            return;
        }
        // Each release takes and drops its slot's lock: none is held while anything is destroyed.
        std::vector<std::shared_ptr<void>> released;
        released.reserve(releases.size());
        for (auto release = releases.rbegin(); release != releases.rend(); ++release) {
            released.push_back((*release)());
        }
        for (auto& instance : released) {
            instance.reset();
        }
    }
    if (anyRegistered()) {
        throw std::logic_error("single instances keep making each other from their destructors");
    }
}

}  // namespace parlivo
