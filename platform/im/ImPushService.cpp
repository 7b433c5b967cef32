/*
 * Reads and changes the push setting of the signed-in account; reading asks the service directly,
 * while a change goes through the door, which takes the completion.
 */
#include "platform/im/ImPushService.h"

#include <cstdio>

namespace parlivo {

namespace {

// "hh:mm".
std::string clockTime(int hour, int minute) {
    char text[16];
    // Pads to two digits, so 7 and 5 give "07:05".
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

}  // namespace

ImPushService::ImPushService(std::shared_ptr<ImServiceDoor> door) : ImClientService(std::move(door)) {}

ImPushSetting ImPushService::currentSetting() const {
    const auto account = door_->account();
    // Without an account the default setting is returned and the service isn't asked.
    return account.empty() ? ImPushSetting() : door_->service().pushSetting(account);
}

void ImPushService::updateSetting(const ImPushSetting& setting, ImCompletion completion) {
    callLog_.record("updateSetting", {setting.noDisturbing ? "1" : "0",
                                      clockTime(setting.noDisturbingStartH, setting.noDisturbingStartM),
                                      clockTime(setting.noDisturbingEndH, setting.noDisturbingEndM)});
    // shared_from_this requires this object to be owned by a shared_ptr. The request holds its own
    // copy of the setting, and its empty optional means no error.
    door_->call(
        shared_from_this(), "updateSetting",
        [setting](ImServiceRequests& service, const std::string& account) {
            service.setPushSetting(account, setting);
            return std::optional<ImError>();
        },
        std::move(completion));
}

}  // namespace parlivo
