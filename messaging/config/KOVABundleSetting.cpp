/*
 * Answers the messaging options from user defaults and can dump them as text. The switches and the
 * video quality are read anew on every call, so a changed default shows at once. The ignored team
 * notification types are instead parsed on first use and then kept behind a mutex, so a later
 * change to that key has no effect on the shared instance.
 */
#include "messaging/config/KOVABundleSetting.h"

#include "platform/core/SingleInstance.h"
#include "platform/core/Text.h"
#include "platform/core/UserDefaults.h"

namespace parlivo {

namespace {
bool flag(const char* key) {
    return UserDefaults::standardUserDefaults().boolForKey(key);
}

std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are kept: "1,,2" gives "1", "" and "2", and "1," gives "1" and "". Text without
    // a comma comes back as a single part.
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The platform's description of a list of texts.
std::string listDescription(const std::vector<std::string>& list) {
    // Entries stand on lines of their own with a comma after each but the last: "3" and "5" give
    // "(", "    3,", "    5", ")". An empty list gives the two brackets on two lines.
    std::string description = "(\n";
    for (std::size_t index = 0; index < list.size(); ++index) {
        description += "    " + list[index] + (index + 1 < list.size() ? ",\n" : "\n");
    }
    return description + ")";
}
}  // namespace

std::shared_ptr<KOVABundleSetting> KOVABundleSetting::sharedConfig() {
    // The constructor is private, so std::make_shared could not reach it; the lambda can, being
    // written inside a member.
    return SingleInstance<KOVABundleSetting>::get(
        [] { return std::shared_ptr<KOVABundleSetting>(new KOVABundleSetting()); });
}

bool KOVABundleSetting::localSearchOrderByTimeDesc() const {
    return flag("local_search_time_order_desc");
}

bool KOVABundleSetting::autoRemoveRemoteSession() const {
    return flag("auto_remove_remote_session");
}

bool KOVABundleSetting::showFps() const {
    return flag("show_fps_for_app");
}

bool KOVABundleSetting::disableProximityMonitor() const {
    return flag("disable_proxmity_monitor");
}

bool KOVABundleSetting::enableRotate() const {
    return flag("enable_rotate");
}

bool KOVABundleSetting::usingAmr() const {
    return flag("using_amr");
}

int KOVABundleSetting::preferredVideoQuality() const {
    const auto quality =
        UserDefaults::standardUserDefaults().integerForKey("videochat_preferred_video_quality");
    // The range is tested before the cast, so a large stored number becomes 0 and is never
    // narrowed to int.
    return quality >= 0 && quality <= 3 ? static_cast<int>(quality) : 0;
}

bool KOVABundleSetting::serverRecordAudio() const {
    return flag("server_record_audio");
}

bool KOVABundleSetting::serverRecordVideo() const {
    return flag("server_record_video");
}

std::vector<std::string> KOVABundleSetting::ignoreTeamNotificationTypes() {
    // Held for the whole call, so two first callers cannot both fill the list, and the copy
    // returned is made before the lock is released.
    std::lock_guard lock(mutex_);
    // An unset optional means not read yet; an empty list is a valid result and is not read again.
    if (!ignoreTeamNotificationTypes_) {
        std::vector<std::string> types;
        const auto stored = UserDefaults::standardUserDefaults().objectForKey("ignore_team_types");
        // A missing value or one that is not text leaves the list empty.
        if (stored.is_string()) {
            const auto text = text::trimmed(stored.get<std::string>());
            // Splitting empty text would give one empty entry instead of none.
            if (!text.empty()) {
                types = splitAtCommas(text);
            }
        }
        ignoreTeamNotificationTypes_ = std::move(types);
    }
    return *ignoreTeamNotificationTypes_;
}

std::string KOVABundleSetting::description() {
    const auto line = [](const char* label, const std::string& value) {
        return std::string(label) + " " + value + "\n";
    };
    const auto truth = [](bool value) { return std::string(value ? "1" : "0"); };
    // Takes the mutex through ignoreTeamNotificationTypes(), so this must not be called with the
    // lock already held: std::mutex is not recursive.
    return "\n\n\n" + line("enabled_remove_recent_session", truth(removeSessionWheDeleteMessages())) +
           line("local_search_time_order_desc", truth(localSearchOrderByTimeDesc())) +
           line("auto_remove_remote_session", truth(autoRemoveRemoteSession())) +
           line("auto_remove_snap_message", truth(autoRemoveSnapMessage())) +
           line("add_friend_need_verify", truth(needVerifyForFriend())) + line("show app", truth(showFps())) +
           line("disable_proxmity_monitor", truth(disableProximityMonitor())) +
           line("using amr", truth(usingAmr())) + line("server_record_audio", truth(serverRecordAudio())) +
           line("server_record_video", truth(serverRecordVideo())) +
           line("videochat_preferred_video_quality", std::to_string(preferredVideoQuality())) +
           line("ignore_team_types", listDescription(ignoreTeamNotificationTypes())) + "\n\n\n";
}

}  // namespace parlivo
