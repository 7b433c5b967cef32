#include "platform/im/ImPushService.h"

#include <memory>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/core/SingleInstance.h"
#include "platform/im/ImClient.h"
#include "tests/support/messaging/MessagingServiceTest.h"

namespace parlivo {

void PrintTo(const ImPushSetting& setting, std::ostream* out) {
    *out << (setting.noDisturbing ? "on " : "off ") << setting.noDisturbingStartH << ':'
         << setting.noDisturbingStartM << '-' << setting.noDisturbingEndH << ':' << setting.noDisturbingEndM;
}

namespace {

class ImPushServiceTest : public testing::MessagingServiceTest {
  protected:
    static constexpr ImPushSetting kNightsOff{true, 21, 30, 7, 15};

    // Sends the setting from the device and answers the error it met.
    std::optional<ImError> send(ImClient& client, const ImPushSetting& setting) {
        std::optional<ImError> answer{ImError{-1, "no answer"}};
        client.pushService()->updateSetting(setting,
                                            [&](const std::optional<ImError>& error) { answer = error; });
        testing::waitForIdle();
        return answer;
    }
};

// The setting belongs to the account, not to the device nor to the run: a relaunch over the same
// sandbox (a new service and client) reads it back at sign-in, another device of the account
// sees it, and another account on the same device does not.
TEST_F(ImPushServiceTest, TheSettingIsKeptWithTheAccountAcrossARelaunch) {
    declare({{"alice"}, {"bob"}});
    EXPECT_EQ(device->pushService()->currentSetting(), ImPushSetting()) << "nobody signed in";
    ASSERT_TRUE(signIn(*device, "alice"));
    ASSERT_EQ(send(*device, kNightsOff), std::nullopt);
    EXPECT_EQ(device->pushService()->currentSetting(), kNightsOff);

    ASSERT_TRUE(signIn(*phone, "alice"));
    EXPECT_EQ(phone->pushService()->currentSetting(), kNightsOff) << "the account's other device";

    device.reset();
    phone.reset();
    resetSingletonsForTesting();
    const auto relaunched = ImClient::instance();
    EXPECT_EQ(relaunched->pushService()->currentSetting(), ImPushSetting()) << "before the sign-in";
    ASSERT_TRUE(signIn(*relaunched, "alice"));
    EXPECT_EQ(relaunched->pushService()->currentSetting(), kNightsOff);

    relaunched->loginService()->logout(nullptr);
    testing::waitForIdle();
    ASSERT_TRUE(signIn(*relaunched, "bob"));
    EXPECT_EQ(relaunched->pushService()->currentSetting(), ImPushSetting()) << "bob's own";
}

TEST_F(ImPushServiceTest, ASettingTheServiceRefusedIsNotKept) {
    declare({{"alice"}});
    ASSERT_TRUE(signIn(*device, "alice"));
    ImLocalService::shared()->failNextCall("updateSetting", 500);
    ASSERT_EQ(testing::codeOf(send(*device, kNightsOff)), 500);
    EXPECT_EQ(device->pushService()->currentSetting(), ImPushSetting());

    device->loginService()->logout(nullptr);
    testing::waitForIdle();
    EXPECT_EQ(testing::codeOf(send(*device, kNightsOff)), kImErrorNotSignedIn);
}

}  // namespace
}  // namespace parlivo
