#include "device/DeviceServer.h"

#include "device/LocalServerModule.h"
#include "fixtures/SampleServer.h"
#include "foundation/ServerSettings.h"
#include "platform/core/Settings.h"
#include "platform/net/ReachabilityMonitor.h"

namespace parlivo {

namespace {

// Whether the settings file names a server of its own.
bool settingsNameAServer() {
    for (const char* key : {kApiServerSetting, kContentServerSetting, kPackageHostSetting}) {
        if (!Settings::shared().value(key, Value()).is_null()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string DeviceServer::setUp(const DeviceOptions& options) {
    if (options.server) {
        std::string base = *options.server;
        while (!base.empty() && base.back() == '/') {
            base.pop_back();
        }
        auto& settings = Settings::shared();
        settings.set(kApiServerSetting, base + "/api/v3/");
        settings.set(kContentServerSetting, base + "/");
        settings.set(kPackageHostSetting, base);
        return {};
    }
    if (options.offline || options.network == ReachabilityMonitor::kNotReachable || settingsNameAServer()) {
        return {};
    }
    local_ = startLocalServerModule();
    testing::SampleServer::serve(*local_);
    testing::SampleServer::pointSettingsAt(localUrl());
    return "parlivo: no server named, so a local server at " + localUrl() +
           " plays them with the sample book (sign in as " + testing::kSampleStudentLoginName + " / " +
           testing::kSampleStudentPassword +
           "); name a real one with --server URL or the settings file's addresses, or start none with "
           "--offline";
}

std::string DeviceServer::localUrl() const {
    return local_ ? local_->url("") : std::string();
}

}  // namespace parlivo
