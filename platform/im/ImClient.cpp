#include "platform/im/ImClient.h"

#include "platform/core/SingleInstance.h"
#include "platform/im/ImLocalService.h"

namespace parlivo {

std::shared_ptr<ImClient> ImClient::instance() {
    return SingleInstance<ImClient>::get([] { return make(ImLocalService::shared(), kImClientTypeMobile); });
}

std::shared_ptr<ImClient> ImClient::create(int clientType) {
    return make(ImLocalService::shared(), clientType);
}

std::shared_ptr<ImClient> ImClient::make(std::shared_ptr<ImLocalService> service, int clientType) {
    std::shared_ptr<ImClient> client(new ImClient(service, clientType));
    service->attach(client);
    return client;
}

ImClient::ImClient(std::shared_ptr<ImLocalService> service, int clientType)
    : service_(std::move(service)),
      clientType_(clientType),
      loginService_(new ImLoginService(service_, clientType)),
      conversationService_(new ImConversationService(service_, loginService_)),
      systemNotificationService_(new ImSystemNotificationService(service_, loginService_)) {}

void ImClient::registerApp(const std::string& appKey, const std::string& cerName) {
    callLog_.record("registerApp");
    std::lock_guard lock(mutex_);
    appKey_ = appKey;
    cerName_ = cerName;
}

std::string ImClient::appKey() const {
    std::lock_guard lock(mutex_);
    return appKey_;
}

bool ImClient::isUsingDemoAppKey() const {
    return service_->isDemoAppKey(appKey());
}

void ImClient::updatePushToken(const Data& token) {
    callLog_.record("updatePushToken");
    std::lock_guard lock(mutex_);
    pushToken_ = token;
}

bool ImClient::hasPushToken() const {
    std::lock_guard lock(mutex_);
    return !pushToken_.empty();
}

std::string ImClient::sdkVersion() {
    return "1.0.0";
}

}  // namespace parlivo
