#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "messaging/managers/KOVAServiceProtocol.h"

namespace parlivo {

// The per-account services of one signed-in messaging account, one instance per class.
class ZYNServiceManagerImpl {
  public:
    static std::shared_ptr<ZYNServiceManagerImpl> coreImpl(const std::string& key);

    const std::string& key() const { return key_; }

    // The instance of the class for this account, made by plain construction on first request.
    template <class Service>
    std::shared_ptr<Service> singletonByClass() {
        return std::static_pointer_cast<Service>(
            singletonByName(typeid(Service).name(), [] { return std::make_shared<Service>(); }));
    }
    // Delivers the operation to every service made so far.
    void callSingletonSelector(KOVAServiceSelector selector);

  private:
    explicit ZYNServiceManagerImpl(std::string key) : key_(std::move(key)) {}
    std::shared_ptr<KOVAServiceProtocol> singletonByName(
        const std::string& name, const std::function<std::shared_ptr<KOVAServiceProtocol>()>& make);

    const std::string key_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<KOVAServiceProtocol>> singletons_;
};

}  // namespace parlivo
