#pragma once

#include <memory>
#include <string>

namespace parlivo {

inline constexpr const char* kMessagingAppKeySetting = "messagingAppKey";
inline constexpr const char* kMessagingApiUrlSetting = "messagingApiUrl";

// The messaging client's configuration: the application key and the address of the account
// server come from the settings (each with its built-in value), read once at creation.
class KOVADemoConfig {
  public:
    static std::shared_ptr<KOVADemoConfig> sharedConfig();

    const std::string& appKey() const { return appKey_; }
    const std::string& apiURL() const { return apiURL_; }
    const std::string& cerName() const { return cerName_; }

  private:
    KOVADemoConfig();

    const std::string appKey_;
    const std::string apiURL_;
    const std::string cerName_;
};

}  // namespace parlivo
