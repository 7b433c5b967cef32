#include "platform/im/ImPushService.h"

#include <cstdio>

namespace parlivo {

namespace {

// "hh:mm".
std::string clockTime(int hour, int minute) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

}  // namespace

ImPushService::ImPushService(std::shared_ptr<ImServiceDoor> door) : ImClientService(std::move(door)) {}

ImPushSetting ImPushService::currentSetting() const {
    std::lock_guard lock(mutex_);
    return setting_;
}

void ImPushService::updateSetting(const ImPushSetting& setting, ImCompletion completion) {
    callLog_.record("updateSetting", {setting.noDisturbing ? "1" : "0",
                                      clockTime(setting.noDisturbingStartH, setting.noDisturbingStartM),
                                      clockTime(setting.noDisturbingEndH, setting.noDisturbingEndM)});
    door_->call(
        shared_from_this(), "updateSetting",
        [self = shared_from_this(), setting](ImServiceRequests&, const std::string&) {
            std::lock_guard lock(self->mutex_);
            self->setting_ = setting;
            return std::optional<ImError>();
        },
        std::move(completion));
}

}  // namespace parlivo
