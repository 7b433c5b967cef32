/*
 * Checks the service keys against one table that pairs a setting name with the function reading
 * it. The first test reads them before it has written any settings, expecting identifiers to match
 * a pattern and secrets to be empty. The second writes a settings file, loads it into the shared
 * Settings and reads the values back.
 */
#include "app/ServiceKeys.h"

#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Settings.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

struct Key {
    const char* setting;
    std::string (*read)();
    const char* builtInForm;  // null: a secret, with no built-in value
};

const Key kKeys[] = {
    {"weChatAppId", ServiceKeys::weChatAppId, "wx[0-9a-f]{16}"},
    {"weChatAppSecret", ServiceKeys::weChatAppSecret, nullptr},
    {"qqAppId", ServiceKeys::qqAppId, "[0-9]{10}"},
    {"qqAppKey", ServiceKeys::qqAppKey, nullptr},
    {"weiboAppKey", ServiceKeys::weiboAppKey, "[0-9]{10}"},
    {"weiboAppSecret", ServiceKeys::weiboAppSecret, nullptr},
    {"weiboRedirectUri", ServiceKeys::weiboRedirectUri, "https://[^ ]+"},
    {"shareAppKey", ServiceKeys::shareAppKey, "[0-9a-f]{12}"},
    {"crashReporterAppId", ServiceKeys::crashReporterAppId, "[0-9]{9}"},
    {"speechAppId", ServiceKeys::speechAppId, "[0-9a-f]{8}"},
};

using ServiceKeysTest = testing::SandboxTest;

TEST_F(ServiceKeysTest, IdentifiersHaveBuiltInsOfTheirFormAndSecretsHaveNone) {
    for (const auto& key : kKeys) {
        SCOPED_TRACE(key.setting);
        // MatchesRegex must not be given a null pattern, so secrets branch off first. It matches
        // the whole string, so an identifier with extra characters fails.
        if (key.builtInForm == nullptr) {
            EXPECT_EQ(key.read(), "");
        } else {
            EXPECT_THAT(key.read(), ::testing::MatchesRegex(key.builtInForm));
        }
    }
}

TEST_F(ServiceKeysTest, SettingsFileOverridesEachKeyUnderItsOwnName) {
    Value file = Value::object();
    for (const auto& key : kKeys) {
        file[key.setting] = std::string("from-file-") + key.setting;
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // load() reads it.
    std::ofstream(Settings::defaultPath()) << file.dump();
    Settings::shared().load(Settings::defaultPath());

    for (const auto& key : kKeys) {
        EXPECT_EQ(key.read(), std::string("from-file-") + key.setting);
    }
}

}  // namespace
}  // namespace parlivo
