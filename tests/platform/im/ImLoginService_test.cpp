#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "tests/platform/im/ImRecorders.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo {
namespace {

using testing::LoginRecorder;

class ImLoginServiceTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        service()->registerAccount("alice", "alice-token");
        login()->addObserver(observer);
    }

    static std::shared_ptr<ImLocalService> service() { return ImLocalService::shared(); }
    static std::shared_ptr<ImLoginService> login() { return ImClient::instance()->loginService(); }

    // Signs in on the login service and answers what the completion received.
    static std::optional<ImError> signIn(ImLoginService& login, const std::string& account,
                                         const std::string& token) {
        bool done = false;
        std::optional<ImError> result;
        login.login(account, token, [&](const std::optional<ImError>& error) {
            done = true;
            result = error;
        });
        EXPECT_FALSE(done) << "the completion ran inside the call";
        testing::waitForIdle();
        EXPECT_TRUE(done);
        return result;
    }

    std::shared_ptr<LoginRecorder> observer = std::make_shared<LoginRecorder>();
};

TEST_F(ImLoginServiceTest, SigningInOnASecondPhoneKicksTheFirst) {
    ASSERT_EQ(signIn(*login(), "alice", "alice-token"), std::nullopt);
    EXPECT_EQ(observer->steps,
              (std::vector<int>{kImLoginStepLinking, kImLoginStepLinkOK, kImLoginStepLogining,
                                kImLoginStepLoginOK, kImLoginStepSyncing, kImLoginStepSyncOK}));

    const auto phone = ImClient::create(kImClientTypeOtherMobile);
    const auto phoneObserver = std::make_shared<LoginRecorder>();
    phone->loginService()->addObserver(phoneObserver);
    ASSERT_EQ(signIn(*phone->loginService(), "alice", "alice-token"), std::nullopt);

    EXPECT_EQ(observer->calls, (std::vector<std::string>{"kick 1 1"}));
    EXPECT_TRUE(observer->allOnMainThread);
    EXPECT_EQ(login()->currentAccount(), "");
    EXPECT_FALSE(login()->isLogined());
    EXPECT_EQ(phone->loginService()->currentAccount(), "alice");
    EXPECT_TRUE(phoneObserver->calls.empty());
}

TEST_F(ImLoginServiceTest, AnotherAccountOnAnotherClientKicksNobody) {
    service()->registerAccount("bob", "bob-token");
    ASSERT_EQ(signIn(*login(), "alice", "alice-token"), std::nullopt);
    const auto other = ImClient::create(kImClientTypeMobile);
    ASSERT_EQ(signIn(*other->loginService(), "bob", "bob-token"), std::nullopt);

    EXPECT_TRUE(observer->calls.empty());
    EXPECT_EQ(login()->currentAccount(), "alice");
}

TEST_F(ImLoginServiceTest, RefusedSignInsAnswerWithTheirCodeAndSignNobodyIn) {
    struct Case {
        const char* account;
        const char* token;
        bool online;
        int code;
    };
    const Case cases[] = {
        {"alice", "wrong", true, kImErrorInvalidToken},
        {"nobody", "alice-token", true, kImErrorAccountNotFound},
        {"alice", "alice-token", false, kImErrorNotConnected},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.account + std::string(" ") + each.token);
        service()->setOnline(each.online);
        const auto error = signIn(*login(), each.account, each.token);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, each.code);
        EXPECT_EQ(login()->currentAccount(), "");
        EXPECT_FALSE(login()->isLogined());
    }
    EXPECT_TRUE(observer->calls.empty());
}

TEST_F(ImLoginServiceTest, AutoLoginMakesTheAccountCurrentAtOnceAndSignsIn) {
    login()->autoLogin("alice", "alice-token");
    EXPECT_EQ(login()->currentAccount(), "alice");
    EXPECT_FALSE(login()->isLogined());

    testing::waitForIdle();
    EXPECT_TRUE(login()->isLogined());
    EXPECT_TRUE(observer->calls.empty());
}

TEST_F(ImLoginServiceTest, AutoLoginReportsOnlyADefiniteRefusal) {
    struct Case {
        const char* name;
        void (*prepare)(ImLocalService&);
        int code;
    };
    const Case cases[] = {
        {"token changed", [](ImLocalService& s) { s.registerAccount("alice", "new-token"); },
         kImErrorInvalidToken},
        {"account gone", [](ImLocalService& s) { s.removeAccount("alice"); }, kImErrorAccountNotFound},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        service()->registerAccount("alice", "alice-token");
        observer->calls.clear();
        each.prepare(*service());

        login()->autoLogin("alice", "alice-token");
        testing::waitForIdle();

        EXPECT_EQ(observer->calls,
                  (std::vector<std::string>{"autoLoginFailed " + std::to_string(each.code)}));
        EXPECT_EQ(login()->currentAccount(), "");
    }
}

TEST_F(ImLoginServiceTest, AutoLoginWhileOfflineWaitsAndSignsInWhenTheServiceIsBack) {
    service()->setOnline(false);
    login()->autoLogin("alice", "alice-token");
    testing::waitForIdle();

    EXPECT_TRUE(observer->calls.empty()) << "an unreachable service is not a refusal";
    EXPECT_EQ(login()->currentAccount(), "alice");
    EXPECT_FALSE(login()->isLogined());
    EXPECT_EQ(observer->steps.back(), kImLoginStepLinkFailed);

    service()->setOnline(true);
    testing::waitForIdle();
    EXPECT_TRUE(login()->isLogined());
    EXPECT_TRUE(observer->calls.empty());
}

TEST_F(ImLoginServiceTest, AutoLoginRefusedAfterWaitingOfflineIsReportedThen) {
    service()->setOnline(false);
    login()->autoLogin("alice", "alice-token");
    testing::waitForIdle();
    service()->removeAccount("alice");

    service()->setOnline(true);
    testing::waitForIdle();
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"autoLoginFailed 404"}));
}

TEST_F(ImLoginServiceTest, LoggingOutWhileAnAutoLoginWaitsStopsIt) {
    service()->setOnline(false);
    login()->autoLogin("alice", "alice-token");
    bool loggedOut = false;
    login()->logout([&](const std::optional<ImError>& error) { loggedOut = !error; });
    testing::waitForIdle();
    EXPECT_TRUE(loggedOut) << "signing out needs no service";

    service()->setOnline(true);
    testing::waitForIdle();
    EXPECT_EQ(login()->currentAccount(), "");
    EXPECT_FALSE(login()->isLogined());
}

TEST_F(ImLoginServiceTest, TheServiceCanKickAnAccountWithItsOwnReason) {
    ASSERT_EQ(signIn(*login(), "alice", "alice-token"), std::nullopt);
    service()->kickAccount("alice", kImKickReasonByServer, 0);
    testing::waitForIdle();
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"kick 2 0"}));
    EXPECT_EQ(login()->currentAccount(), "");
}

TEST_F(ImLoginServiceTest, TheAccountsOtherSignedInDevicesHearEveryDeviceComeAndGo) {
    ASSERT_EQ(signIn(*login(), "alice", "alice-token"), std::nullopt);
    const auto computer = ImClient::create(kImClientTypeComputer);
    const auto computerObserver = std::make_shared<LoginRecorder>();
    computer->loginService()->addObserver(computerObserver);
    const auto web = ImClient::create(kImClientTypeWeb);
    ASSERT_EQ(observer->clientsChanges, 0);

    ASSERT_EQ(signIn(*computer->loginService(), "alice", "alice-token"), std::nullopt);
    EXPECT_EQ(observer->clientsChanges, 1);
    EXPECT_EQ(computerObserver->clientsChanges, 0);  // its own sign-in is no news to it

    ASSERT_EQ(signIn(*web->loginService(), "alice", "alice-token"), std::nullopt);
    EXPECT_EQ(observer->clientsChanges, 2);
    EXPECT_EQ(computerObserver->clientsChanges, 1);

    web->loginService()->logout(nullptr);
    testing::waitForIdle();
    EXPECT_EQ(observer->clientsChanges, 3);
    EXPECT_EQ(computerObserver->clientsChanges, 2);

    // The device signs the computer off: the device hears it, the computer only its kick.
    login()->kickOtherClient(login()->currentLoginClients().at(0), nullptr);
    testing::waitForIdle();
    EXPECT_EQ(observer->clientsChanges, 4);
    EXPECT_EQ(computerObserver->clientsChanges, 2);
    EXPECT_EQ(computerObserver->calls, (std::vector<std::string>{"kick 3 2"}));
    EXPECT_TRUE(login()->currentLoginClients().empty());
    EXPECT_TRUE(observer->allOnMainThread);
}

TEST_F(ImLoginServiceTest, ObserversAreHeldWeaklyAndRemovedOnesHearNothing) {
    auto gone = std::make_shared<LoginRecorder>();
    const auto removed = std::make_shared<LoginRecorder>();
    login()->addObserver(gone);
    login()->addObserver(removed);
    login()->removeObserver(removed.get());
    ASSERT_EQ(signIn(*login(), "alice", "alice-token"), std::nullopt);

    // The kick is posted while `gone` is registered and alive; it dies before the delivery.
    const auto phone = ImClient::create(kImClientTypeOtherMobile);
    phone->loginService()->login("alice", "alice-token", nullptr);
    MainLoop::main().runPending();
    const std::weak_ptr<LoginRecorder> watch = gone;
    gone.reset();
    EXPECT_TRUE(watch.expired()) << "the service kept the observer alive";
    testing::waitForIdle();

    EXPECT_TRUE(removed->calls.empty());
    EXPECT_EQ(observer->calls, (std::vector<std::string>{"kick 1 1"}));
}

}  // namespace
}  // namespace parlivo
