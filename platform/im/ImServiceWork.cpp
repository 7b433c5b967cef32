#include "platform/im/ImServiceWork.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/BusyRegistry.h"

namespace parlivo {

namespace {

// One counter per operation, made on its first use and kept: a counter is cheap, and the
// operations are a fixed few.
const BusyCounter& counterOf(const std::string& operation) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<BusyCounter>> counters;
    std::lock_guard lock(mutex);
    auto& counter = counters[operation];
    if (!counter) {
        counter = std::make_unique<BusyCounter>("messaging " + operation);
    }
    return *counter;
}

}  // namespace

void postServiceWork(const std::string& operation, MainLoop::Task work) {
    // The hold goes with the task: after it has run, or when the loop drops it unrun.
    MainLoop::main().post([busy = counterOf(operation).hold(), work = std::move(work)] { work(); });
}

}  // namespace parlivo
