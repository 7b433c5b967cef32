#include "platform/im/ImPushService.h"

#include "platform/im/ImLoginService.h"
#include "platform/im/ImServiceWork.h"

namespace parlivo {

ImPushService::ImPushService(std::shared_ptr<ImLocalService> service, std::weak_ptr<ImLoginService> login)
    : service_(std::move(service)), login_(std::move(login)) {}

ImPushSetting ImPushService::currentSetting() const {
    std::lock_guard lock(mutex_);
    return setting_;
}

void ImPushService::updateSetting(const ImPushSetting& setting, ImCompletion completion) {
    callLog_.record("updateSetting", {setting.noDisturbing ? "1" : "0"});
    const auto login = login_.lock();
    postAccountCall(
        shared_from_this(), service_, "updateSetting", login ? login->currentAccount() : std::string(),
        [self = shared_from_this(), setting](const std::string&) {
            std::lock_guard lock(self->mutex_);
            self->setting_ = setting;
            return std::optional<ImError>();
        },
        std::move(completion));
}

}  // namespace parlivo
