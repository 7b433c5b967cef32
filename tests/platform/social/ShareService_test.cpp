/*
 * Takes the shared service through registration, the question whether a client app is installed,
 * and a share. Several targets can belong to one client: 22 and 23 go with 997, and 6 and 24 with
 * 998, so connections, configurations and installed answers are kept per client. Registration
 * calls back while it runs, first to connect clients and then to configure them. A share answers
 * later through the main loop, with success unless another answer was set before it. What the
 * service was asked is then read from its call log.
 */
#include "platform/social/ShareService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;

class ShareServiceTest : public testing::SandboxTest {
  protected:
    static ShareService& service() { return ShareService::shared(); }
};

TEST_F(ShareServiceTest, RegistrationAsksOncePerClientToConnectAndThenToConfigure) {
    std::vector<std::string> asked;
    // The clients come in the order their first target appears: 22 brings 997, 23 adds nothing, 24
    // brings 998, then 1, 18 and 19 stand for themselves. The later 6 and 998 belong to a client
    // already listed.
    service().register_(
        "4e7b19c2a05d", {22, 23, 24, 1, 6, 18, 19, 998},
        [&](int platform) {
            asked.push_back("import " + std::to_string(platform));
            if (platform == SharePlatform::kWechat) {
                service().connectClient(platform, "WeChatClient");
            } else if (platform == SharePlatform::kQQ) {
                service().connectClient(platform, "QQClient", "QQAuthorization");
            }
        },
        [&](int platform, SharePlatformConfiguration& configuration) {
            asked.push_back("configure " + std::to_string(platform));
            if (platform == SharePlatform::kWechat) {
                configuration.appId = "wx5d3f8a1c27e94b60";
                configuration.appSecret = "wechat-secret";
            }
        });

    // All clients are connected before the first one is configured. The list is complete without
    // running the main loop, so both callbacks ran inside register_ and may capture locals by
    // reference.
    EXPECT_THAT(asked,
                ElementsAre("import 997", "import 998", "import 1", "import 18", "import 19", "configure 997",
                            "configure 998", "configure 1", "configure 18", "configure 19"));
    EXPECT_TRUE(service().isRegistered());
    EXPECT_EQ(service().appKey(), "4e7b19c2a05d");
    // The platforms are kept as passed in; only the callbacks fold them into clients.
    EXPECT_THAT(service().activePlatforms(), ElementsAre(22, 23, 24, 1, 6, 18, 19, 998));
    EXPECT_EQ(service().connectedClient(SharePlatform::kQQ), "QQClient+QQAuthorization");
    // This platform was asked about too, but the callback connected nothing for it.
    EXPECT_EQ(service().connectedClient(SharePlatform::kSinaWeibo), "");
    ASSERT_TRUE(service().configuration(SharePlatform::kWechat).has_value());
    EXPECT_EQ(service().configuration(SharePlatform::kWechat)->appSecret, "wechat-secret");
    // A platform the callback left alone still gets a configuration, with empty fields.
    EXPECT_EQ(service().configuration(SharePlatform::kMail)->appId, "");
    // The settings are stored under the client, so one of its targets has none of its own.
    EXPECT_FALSE(service().configuration(SharePlatform::kWechatSession).has_value());

    // The key and the secrets stay out of the log.
    EXPECT_THAT(service().callLog().calls(),
                ElementsAre("ShareService.register(22, 23, 24, 1, 6, 18, 19, 998)",
                            "ShareService.connectClient(997, WeChatClient)",
                            "ShareService.connectClient(998, QQClient+QQAuthorization)"));
}

TEST_F(ShareServiceTest, InstalledAnswersAreTheClientsForEveryTargetOfTheClient) {
    for (const int platform : {997, 998, 22, 23, 24, 6, 1}) {
        EXPECT_FALSE(service().isClientInstalled(platform)) << platform;
    }
    service().setClientInstalled(SharePlatform::kQQ, true);
    // Set through a target, the answer still holds for the client 997 and its other target.
    // Platforms 1 and 18 belong to neither client and stay uninstalled.
    service().setClientInstalled(SharePlatform::kWechatSession, true);
    struct Case {
        int platform;
        bool installed;
    };
    for (const auto& test : {Case{997, true}, Case{22, true}, Case{23, true}, Case{998, true}, Case{24, true},
                             Case{6, true}, Case{1, false}, Case{18, false}}) {
        EXPECT_EQ(service().isClientInstalled(test.platform), test.installed) << test.platform;
    }
    service().setClientInstalled(SharePlatform::kWechat, false);
    EXPECT_FALSE(service().isClientInstalled(SharePlatform::kWechatTimeline));
    // The log names the platform that was asked about, 23, and not the client that decided the
    // answer.
    EXPECT_EQ(service().callLog().calls().back(), "ShareService.isClientInstalled(23)");
}

TEST_F(ShareServiceTest, ASharePassesItsContentAndAnswersLaterOnTheMainQueueAsSet) {
    struct Answer {
        int state = -1;
        std::optional<ShareError> error;
        ShareContent content;
    };
    const auto share = [&](int platform) {
        // The callback shares ownership of the answer, so it can still write to it if the wait
        // below gives up and this lambda has returned.
        auto answer = std::make_shared<std::optional<Answer>>();
        const auto content = ShareService::setUpContent("text", {"http://127.0.0.1/logo.png"},
                                                        "http://127.0.0.1/", "title", 0);
        service().share(platform, content,
                        [answer](int state, const Value&, const ShareContent& shared,
                                 const std::optional<ShareError>& error) {
                            *answer = Answer{state, error, shared};
                        });
        EXPECT_FALSE(answer->has_value()) << "answered inside the call";
        MainLoop::main().runUntil([&] { return answer->has_value(); }, 1);
        // If no answer came, the state is -1 with no error, which the checks can read without
        // touching an empty optional.
        return answer->value_or(Answer{});
    };

    const Answer success = share(SharePlatform::kMail);
    EXPECT_EQ(success.state, ShareResponseState::kSuccess);
    EXPECT_FALSE(success.error);
    EXPECT_EQ(success.content.images, std::vector<std::string>{"http://127.0.0.1/logo.png"});

    // The answer must be set before the share it is meant for. The text comes back in the error's
    // userInfo under "error_message", beside the code.
    service().setShareAnswer(ShareResponseState::kFail, 201, "no account");
    const Answer failure = share(SharePlatform::kSMS);
    EXPECT_EQ(failure.state, ShareResponseState::kFail);
    ASSERT_TRUE(failure.error);
    EXPECT_EQ(failure.error->code, 201);
    EXPECT_EQ(failure.error->userInfo["error_message"], "no account");

    service().setShareAnswer(ShareResponseState::kCancel);
    EXPECT_EQ(share(SharePlatform::kSinaWeibo).state, ShareResponseState::kCancel);
    // The logged call has the platform, text, link and image, but not the title.
    EXPECT_EQ(service().callLog().calls().back(),
              "ShareService.share(1, text, http://127.0.0.1/, http://127.0.0.1/logo.png)");
}

}  // namespace
}  // namespace parlivo
