#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace parlivo {

// The messaging options: some read from user defaults (absent keys read as their defaults),
// others fixed answers.
class KOVABundleSetting {
  public:
    static std::shared_ptr<KOVABundleSetting> sharedConfig();

    bool removeSessionWheDeleteMessages() const { return true; }
    bool localSearchOrderByTimeDesc() const;
    bool autoRemoveRemoteSession() const;
    bool autoRemoveSnapMessage() const { return true; }
    bool needVerifyForFriend() const { return true; }
    bool showFps() const;
    bool disableProximityMonitor() const;
    bool enableRotate() const;
    bool usingAmr() const;
    // 0 to 3 as stored; any other value 0.
    int preferredVideoQuality() const;
    bool serverRecordAudio() const;
    bool serverRecordVideo() const;
    // The texts of "ignore_team_types" split at ",", read once per run.
    std::vector<std::string> ignoreTeamNotificationTypes();

    // The option dump written to the messaging log at start.
    std::string description();

  private:
    KOVABundleSetting() = default;

    std::mutex mutex_;
    std::optional<std::vector<std::string>> ignoreTeamNotificationTypes_;
};

}  // namespace parlivo
