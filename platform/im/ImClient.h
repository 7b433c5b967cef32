#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/core/CallLog.h"
#include "platform/core/Value.h"
#include "platform/im/ImConversationService.h"
#include "platform/im/ImLoginObserver.h"
#include "platform/im/ImLoginService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImUserService.h"

namespace parlivo {

class ImLocalService;

// The messaging client of one device. Every client of the process talks to the one local
// messaging service (ImLocalService::shared()), so a test can sign the same account in on two
// clients, or let two accounts talk.
class ImClient : public std::enable_shared_from_this<ImClient> {
  public:
    // The device's own client (a mobile client), created on first use.
    static std::shared_ptr<ImClient> instance();
    // Another client on the local service: a second device of the given ImClientType.
    static std::shared_ptr<ImClient> create(int clientType);

    void registerApp(const std::string& appKey, const std::string& cerName);
    std::string appKey() const;
    // Whether the registered key is one of the service's sample keys.
    bool isUsingDemoAppKey() const;
    // The device's push token, from the push registration; kept, never logged.
    void updatePushToken(const Data& token);
    bool hasPushToken() const;

    static std::string sdkVersion();
    // What this client was asked (its services keep their own logs).
    const CallLog& callLog() const { return callLog_; }
    int clientType() const { return clientType_; }

    std::shared_ptr<ImLoginService> loginService() const { return loginService_; }
    std::shared_ptr<ImConversationService> conversationService() const { return conversationService_; }
    std::shared_ptr<ImSystemNotificationService> systemNotificationService() const {
        return systemNotificationService_;
    }
    std::shared_ptr<ImUserService> userService() const { return userService_; }

  private:
    ImClient(std::shared_ptr<ImLocalService> service, int clientType);
    static std::shared_ptr<ImClient> make(std::shared_ptr<ImLocalService> service, int clientType);

    const std::shared_ptr<ImLocalService> service_;
    const int clientType_;
    CallLog callLog_{"ImClient"};
    std::shared_ptr<ImLoginService> loginService_;
    std::shared_ptr<ImConversationService> conversationService_;
    std::shared_ptr<ImSystemNotificationService> systemNotificationService_;
    std::shared_ptr<ImUserService> userService_ = std::make_shared<ImUserService>();

    mutable std::mutex mutex_;
    std::string appKey_;
    std::string cerName_;
    Data pushToken_;
};

}  // namespace parlivo
