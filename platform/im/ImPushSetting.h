#pragma once

namespace parlivo {

// The push alerts of an account: the daily no-disturb period in which the service sends no
// alert for new messages. Hours 0 to 23, minutes 0 to 59.
struct ImPushSetting {
    bool noDisturbing = false;
    int noDisturbingStartH = 22;
    int noDisturbingStartM = 0;
    int noDisturbingEndH = 8;
    int noDisturbingEndM = 0;

    bool operator==(const ImPushSetting&) const = default;
};

}  // namespace parlivo
