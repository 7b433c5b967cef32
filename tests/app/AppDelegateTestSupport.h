#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/WelcomeController.h"
#include "foundation/ModelUser.h"
#include "foundation/store/DBInit.h"
#include "messaging/managers/KOVALoginManager.h"
#include "platform/core/UserDefaults.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/Application.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/packages/DownloadTest.h"
#include "tests/support/servers/ApiTest.h"

namespace parlivo::testing {

// A sandbox with the API server on 127.0.0.1 in which the application can be launched the way
// the device launches it, and what the launch finds stored set up beforehand.
class AppLaunchTest : public ApiTest {
  protected:
    void TearDown() override {
        ui::Application::sharedApplication().setDelegate(nullptr);
        // The launch may have started download steps (the network monitor resumes downloads):
        // they end before the reset, not while the process exits.
        EXPECT_TRUE(waitForIdle());
        ApiTest::TearDown();
    }

    std::shared_ptr<AppDelegate> launch() {
        auto delegate = launchWithoutWaiting();
        waitForIdle();
        return delegate;
    }

    // For a test that holds one of the launch's replies at a gate: the launch is not idle
    // until the gate opens.
    static std::shared_ptr<AppDelegate> launchWithoutWaiting() {
        auto delegate = std::make_shared<AppDelegate>();
        ui::Application::sharedApplication().launch(delegate);
        return delegate;
    }

    // What an earlier run left: the welcome screens seen, a signed-in user with its row (and
    // its secrets in the keychain), and the messaging login data.
    static void storePreviousRun(bool withMessagingLogin = true) {
        UserDefaults::standardUserDefaults().setBool(WelcomeController::kEverLaunchedKey, true);
        DBInit::dbInit();
        ModelUser user;
        user.setUserId(1001);
        user.setUserName("lilei");
        user.setUserPassword("stored-pw");
        user.setToken("stored-token");
        user.insert();
        UserDefaults::standardUserDefaults().setInteger("lastLoginUser", 1001);
        if (withMessagingLogin) {
            ImLocalService::shared()->registerAccount("im1001", "im-token");
            KOVALoginManager::sharedManager()->setCurrentLoginData(LoginData{"im1001", "im-token"});
        }
    }
};

}  // namespace parlivo::testing
