#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CallLog.h"
#include "platform/core/Value.h"

namespace parlivo {

// The share service's target numbers. WeChat friend and timeline belong to the WeChat client
// (997), QQ friend and QZone to the QQ client (998).
namespace SharePlatform {
inline constexpr int kSinaWeibo = 1;
inline constexpr int kQZone = 6;
inline constexpr int kMail = 18;
inline constexpr int kSMS = 19;
inline constexpr int kWechatSession = 22;
inline constexpr int kWechatTimeline = 23;
inline constexpr int kQQFriend = 24;
inline constexpr int kWechat = 997;
inline constexpr int kQQ = 998;
}  // namespace SharePlatform

// What is shared: built by ShareService::setUpContent.
struct ShareContent {
    std::string text;
    std::vector<std::string> images;  // addresses
    std::string url;
    std::string title;
    int type = 0;  // 0: the service chooses by itself
};

// The states a share reports.
namespace ShareResponseState {
inline constexpr int kBegin = 0;
inline constexpr int kSuccess = 1;
inline constexpr int kFail = 2;
inline constexpr int kCancel = 3;
}  // namespace ShareResponseState

// A failed share's error: its code and its user information ("error_message" holds the text).
struct ShareError {
    int code = 0;
    Value userInfo = Value::object();
};

// What the application gives a platform when the service configures it; fields a platform does
// not use stay empty.
struct SharePlatformConfiguration {
    std::string appId;
    std::string appKey;
    std::string appSecret;
    std::string redirectUri;
    std::string authType;  // "both": the client application when installed, else the web page
};

// The social share service. Registration names the active targets; the service then asks the
// application, once per client (a WeChat or QQ target counts as its client, 997 or 998), first
// to connect the native clients and then for each client's configuration. Whether a client
// application is installed is set by tests and the device; nothing is installed until then.
class ShareService {
  public:
    using ImportCallback = std::function<void(int platform)>;
    using ConfigurationCallback =
        std::function<void(int platform, SharePlatformConfiguration& configuration)>;

    static ShareService& shared();

    // The key is kept, not logged. Callbacks run before this returns, without the service's lock,
    // so they may call connectClient.
    void register_(const std::string& appKey, const std::vector<int>& activePlatforms,
                   const ImportCallback& onImport, const ConfigurationCallback& onConfiguration);
    bool isRegistered() const;
    std::string appKey() const;
    std::vector<int> activePlatforms() const;
    // The configuration the application gave the platform's client, if it was asked for one.
    std::optional<SharePlatformConfiguration> configuration(int platform) const;

    // From the import callback: the native client (and its authorisation part, when it has one)
    // that serves the platform.
    void connectClient(int platform, const std::string& client, const std::string& authorization = "");
    // "client" or "client+authorization"; empty when none is connected.
    std::string connectedClient(int platform) const;

    // Asked for a target or for its client: the answer for the client.
    bool isClientInstalled(int platform) const;
    void setClientInstalled(int platform, bool installed);

    // The state callback gets the state, the user data (none here), the content and, on a
    // failure, the error.
    using StateCallback = std::function<void(int state, const Value& userData, const ShareContent& content,
                                             const std::optional<ShareError>& error)>;

    static ShareContent setUpContent(std::string text, std::vector<std::string> images, std::string url,
                                     std::string title, int type);
    // Logs the target, the text, the link and the images, then answers on the main queue with the
    // answer set last (success until one is set).
    void share(int platform, const ShareContent& content, StateCallback onStateChanged);
    // For tests and the device: how the next shares end. The error is given for a failure only.
    void setShareAnswer(int state, int errorCode = 0, const std::string& errorMessage = "");

    const CallLog& callLog() const { return callLog_; }

  private:
    ShareService() = default;

    mutable std::mutex mutex_;
    bool registered_ = false;
    std::string appKey_;
    std::vector<int> activePlatforms_;
    std::map<int, SharePlatformConfiguration> configurations_;
    std::map<int, std::string> connectedClients_;
    std::map<int, bool> installedClients_;
    int answerState_ = ShareResponseState::kSuccess;
    int answerErrorCode_ = 0;
    std::string answerErrorMessage_;
    // Questions are logged too.
    mutable CallLog callLog_{"ShareService"};
};

}  // namespace parlivo
