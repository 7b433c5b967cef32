#include "platform/im/ImClient.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/CallLog.h"
#include "platform/im/ImClientConfig.h"
#include "platform/im/ImCustomObject.h"
#include "platform/im/ImLocalService.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class TextAttachment : public ImCustomAttachment {
  public:
    explicit TextAttachment(std::string text) : text(std::move(text)) {}
    std::string encodeAttachment() const override { return text; }
    std::string text;
};

class KnownKindDecoder : public ImAttachmentDecoder {
  public:
    std::shared_ptr<ImCustomAttachment> decodeAttachment(const std::string& content) override {
        return content == R"({"type":1})" ? std::make_shared<TextAttachment>(content) : nullptr;
    }
};

class DropTeamNotices : public ImClientConfigDelegate {
  public:
    bool shouldIgnoreNotification(const ImNotificationObject& notification) override {
        return std::dynamic_pointer_cast<ImTeamNotificationContent>(notification.content) != nullptr;
    }
};

using ImClientTest = testing::SandboxTest;

TEST_F(ImClientTest, TheCallLogsKeepTheOrderOfTheSetUpAndNoSecrets) {
    const auto delegate = std::make_shared<DropTeamNotices>();
    ImClientConfig::shared()->setDelegate(delegate);
    ImClient::instance()->registerApp("0123456789abcdef0123456789abcdef", "ENTERPRISE");
    ImCustomObject::registerDecoder(std::make_shared<KnownKindDecoder>());
    ImClient::instance()->updatePushToken(Data{0xde, 0xad});
    ImClient::instance()->loginService()->autoLogin("alice", "secret-token");

    const auto client = ImClient::instance();
    EXPECT_EQ(CallLog::merged({&ImClientConfig::shared()->callLog(), &client->callLog(),
                               &ImCustomObject::callLog(), &client->loginService()->callLog()}),
              (std::vector<std::string>{"ImClientConfig.setDelegate()", "ImClient.registerApp()",
                                        "ImCustomObject.registerDecoder()", "ImClient.updatePushToken()",
                                        "ImLoginService.autoLogin(alice)"}));
    EXPECT_EQ(ImClient::instance()->appKey(), "0123456789abcdef0123456789abcdef");
    EXPECT_TRUE(ImClient::instance()->hasPushToken());
}

TEST_F(ImClientTest, OnlyTheServicesSampleKeysAreDemoKeys) {
    ImLocalService::shared()->setDemoAppKeys({"sample-key"});
    const auto client = ImClient::instance();
    client->registerApp("own-key", "ENTERPRISE");
    EXPECT_FALSE(client->isUsingDemoAppKey());
    client->registerApp("sample-key", "ENTERPRISE");
    EXPECT_TRUE(client->isUsingDemoAppKey());
}

TEST_F(ImClientTest, CustomMessagesAreDecodedByTheRegisteredDecoder) {
    EXPECT_EQ(ImCustomObject::decode(R"({"type":1})").attachment, nullptr) << "no decoder yet";
    ImCustomObject::registerDecoder(std::make_shared<KnownKindDecoder>());
    const auto known = ImCustomObject::decode(R"({"type":1})");
    ASSERT_NE(known.attachment, nullptr);
    EXPECT_EQ(known.attachment->encodeAttachment(), R"({"type":1})");
    EXPECT_EQ(ImCustomObject::decode(R"({"type":99})").attachment, nullptr);
}

TEST_F(ImClientTest, TheConfigurationAsksItsDelegateWhileTheDelegateLives) {
    ImNotificationObject teamNotice{std::make_shared<ImTeamNotificationContent>()};
    EXPECT_FALSE(ImClientConfig::shared()->shouldIgnoreNotification(teamNotice));

    auto delegate = std::make_shared<DropTeamNotices>();
    ImClientConfig::shared()->setDelegate(delegate);
    EXPECT_TRUE(ImClientConfig::shared()->shouldIgnoreNotification(teamNotice));
    EXPECT_FALSE(ImClientConfig::shared()->shouldIgnoreNotification(ImNotificationObject{}));

    delegate.reset();
    EXPECT_FALSE(ImClientConfig::shared()->shouldIgnoreNotification(teamNotice)) << "held weakly";
}

}  // namespace
}  // namespace parlivo
