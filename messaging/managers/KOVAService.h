#pragma once

#include <memory>

#include "messaging/managers/KOVAServiceManager.h"
#include "messaging/managers/KOVAServiceProtocol.h"

namespace parlivo {

// Base of the per-account services: `Self::sharedInstance()` is the one instance of the
// class for the signed-in messaging account, none while no account is signed in.
template <class Self>
class KOVAService : public KOVAServiceProtocol {
  public:
    static std::shared_ptr<Self> sharedInstance() {
        return KOVAServiceManager::sharedManager()->singletonByClass<Self>();
    }
    void start() {}
};

}  // namespace parlivo
