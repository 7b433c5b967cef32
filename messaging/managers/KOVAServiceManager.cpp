/*
 * Application events and sign-in changes both end up here as calls on the current account's
 * services. The one manager hooks four application notifications when it is made, and each hook
 * goes through callSelector to the core, which passes the call to the services it holds. The core
 * exists between start and destory, and outside that span the events are dropped. The lock guards
 * the core pointer.
 */
#include "messaging/managers/KOVAServiceManager.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/WeakCallback.h"
#include "platform/im/ImClient.h"
#include "platform/ui/Application.h"

namespace parlivo {

namespace {
constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
}  // namespace

std::shared_ptr<KOVAServiceManager> KOVAServiceManager::sharedManager() {
    return SingleInstance<KOVAServiceManager>::get([] {
        std::shared_ptr<KOVAServiceManager> manager(new KOVAServiceManager());
        // Hooked up here and not in the constructor, because the observers need a weak pointer and
        // that exists only once a shared_ptr owns the manager.
        observeApplication(manager);
        return manager;
    });
}

void KOVAServiceManager::observeApplication(const std::shared_ptr<KOVAServiceManager>& manager) {
    auto& center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KOVAServiceManager> weakSelf = manager;
    const std::pair<const char*, void (KOVAServiceManager::*)()> hooks[] = {
        {kApplicationDidReceiveMemoryWarningNotification, &KOVAServiceManager::callReceiveMemoryWarning},
        {ui::kApplicationDidEnterBackgroundNotification, &KOVAServiceManager::callEnterBackground},
        {ui::kApplicationWillEnterForegroundNotification, &KOVAServiceManager::callEnterForeground},
        {ui::kApplicationWillTerminateNotification, &KOVAServiceManager::callAppWillTerminate},
    };
    for (const auto& entry : hooks) {
        // The callback captures a raw pointer, so the registration does not keep the manager
        // alive.
        center.addObserver(weakSelf, entry.first, nullptr,
                           weakCallback(weakSelf, [raw = manager.get(), hook = entry.second](
                                                      const Notification&) { (raw->*hook)(); }));
    }
}

void KOVAServiceManager::start() {
    // The core is built before the lock is taken, so the login service is not queried while other
    // threads wait for a service.
    auto core = ZYNServiceManagerImpl::coreImpl(ImClient::instance()->loginService()->currentAccount());
    std::lock_guard lock(lock_);
    core_ = std::move(core);
}

void KOVAServiceManager::destory() {
    std::lock_guard lock(lock_);
    if (core_) {
        // Runs with the lock held, which is recursive, so a service that asks this manager for
        // another service from onCleanData on the same thread does not deadlock. The core is
        // dropped only afterwards, so such a request still finds it.
        core_->callSingletonSelector(&KOVAServiceProtocol::onCleanData);
    }
    core_.reset();
}

void KOVAServiceManager::callSingletonClean() {
    callSelector(&KOVAServiceProtocol::onCleanData);
}

void KOVAServiceManager::callReceiveMemoryWarning() {
    callSelector(&KOVAServiceProtocol::onReceiveMemoryWarning);
}

void KOVAServiceManager::callEnterBackground() {
    callSelector(&KOVAServiceProtocol::onEnterBackground);
}

void KOVAServiceManager::callEnterForeground() {
    callSelector(&KOVAServiceProtocol::onEnterForeground);
}

void KOVAServiceManager::callAppWillTerminate() {
    callSelector(&KOVAServiceProtocol::onAppWillTerminate);
}

void KOVAServiceManager::callSelector(KOVAServiceSelector selector) {
    std::shared_ptr<ZYNServiceManagerImpl> core;
    {
        std::lock_guard lock(lock_);
        // The copy keeps the core and its services alive through the call even if destory runs
        // meanwhile, and the services are called without this lock held.
        core = core_;
    }
    if (core) {
        core->callSingletonSelector(selector);
    }
}

}  // namespace parlivo
