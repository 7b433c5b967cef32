/*
 * Holds one account's services by type name, making each on first request and passing lifecycle
 * calls to those already made.
 */
#include "messaging/managers/ZYNServiceManagerImpl.h"

#include <vector>

namespace parlivo {

std::shared_ptr<ZYNServiceManagerImpl> ZYNServiceManagerImpl::coreImpl(const std::string& key) {
    return std::shared_ptr<ZYNServiceManagerImpl>(new ZYNServiceManagerImpl(key));
}

std::shared_ptr<KOVAServiceProtocol> ZYNServiceManagerImpl::singletonByName(
    const std::string& name, const std::function<std::shared_ptr<KOVAServiceProtocol>()>& make) {
    {
        std::lock_guard lock(mutex_);
        if (const auto found = singletons_.find(name); found != singletons_.end()) {
            return found->second;
        }
    }
    // Made outside the lock: a service may ask for another one while it is made.
    auto made = make();
    // Another thread may have made the same service meanwhile. try_emplace then keeps the first
    // one, both callers get it, and the spare is dropped.
    std::lock_guard lock(mutex_);
    return singletons_.try_emplace(name, std::move(made)).first->second;
}

void ZYNServiceManagerImpl::callSingletonSelector(KOVAServiceSelector selector) {
    std::vector<std::shared_ptr<KOVAServiceProtocol>> services;
    {
        // The list is copied because the mutex is not recursive: a service asking for another one
        // during its call would otherwise deadlock. Services made during the round are not told.
        std::lock_guard lock(mutex_);
        for (const auto& [name, service] : singletons_) {
            services.push_back(service);
        }
    }
    for (const auto& service : services) {
        ((*service).*selector)();
    }
}

}  // namespace parlivo
