#pragma once

#include <memory>
#include <mutex>

#include "messaging/managers/KOVAServiceProtocol.h"
#include "messaging/managers/ZYNServiceManagerImpl.h"

namespace parlivo {

// The registry of the per-account services: they exist from `start` (for the account the
// messaging client reports as current) to `destory`. Outside that span every request for a
// service answers none.
class KOVAServiceManager {
  public:
    // Created on first use; from then on forwards the application's memory warning,
    // background, foreground and termination to the current account's services.
    static std::shared_ptr<KOVAServiceManager> sharedManager();

    // Replaces the services by a new, empty set for ImLoginService::currentAccount; the old
    // services go without any clean-up call.
    void start();
    // onCleanData to every live service, then drops them.
    void destory();

    template <class Service>
    std::shared_ptr<Service> singletonByClass() {
        std::lock_guard lock(lock_);
        return core_ ? core_->singletonByClass<Service>() : nullptr;
    }

    void callSingletonClean();
    void callReceiveMemoryWarning();
    void callEnterBackground();
    void callEnterForeground();
    void callAppWillTerminate();

  private:
    KOVAServiceManager() = default;
    static void observeApplication(const std::shared_ptr<KOVAServiceManager>& manager);
    void callSelector(KOVAServiceSelector selector);

    std::recursive_mutex lock_;
    std::shared_ptr<ZYNServiceManagerImpl> core_;
};

}  // namespace parlivo
