#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/TabBarMainController.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "platform/ui/NavigationController.h"
#include "tests/account/AccountScreenTest.h"

namespace parlivo::testing {

// The account screens of the personal tab, for a login user whose row is stored.
class ProfileScreenTest : public AccountScreenTest {
  protected:
    // Stores a user row with the fields (over a teacher "lilei", id kUserId) and makes it the
    // login user, as a start-up would.
    std::shared_ptr<ModelUser> signInStoredUser(const Value& fields = Value::object()) {
        auto user = std::make_shared<ModelUser>();
        Value values = {{"userId", kUserId}, {"userName", "lilei"}, {"userRole", 3}, {"token", "tok-1"}};
        values.update(fields);
        for (const auto& [key, value] : values.items()) {
            user->setValueForKey(key, value);
        }
        user->insert();
        auto stored = storedUser();
        ConfigGlobal::sharedCofigGlobal()->setLoginUser(stored);
        return stored;
    }
    // What the screens asked of the servers, less the advert list that the study tab's page
    // asks for whenever the tab bar is built.
    std::vector<ReceivedRequest> requestsBesidesAdverts() const {
        auto requests = server.requests();
        std::erase_if(requests, [](const ReceivedRequest& request) {
            return request.path == apiPath(endpoint::kAdvertSlides);
        });
        return requests;
    }

    static std::shared_ptr<ModelUser> storedUser() {
        return ModelUser::selectByProperty_propertyValue("userId", kUserId).at(0);
    }

    std::shared_ptr<ui::NavigationController> personalStack() const {
        const auto tabBar = TabBarMainController::sharedMainTabBar();
        return std::dynamic_pointer_cast<ui::NavigationController>(tabBar->viewControllers().at(3));
    }
    // Selects the personal tab and pushes the screen on its stack.
    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen) {
        TabBarMainController::sharedMainTabBar()->setSelectedIndex(3);
        testing::waitForIdle();
        personalStack()->pushViewController_animated(screen, false);
        testing::waitForIdle();
        return screen;
    }
    // Taps, waits for the replies and lets the screen settle.
    void tapAndWait(const std::string& text) {
        driver.tap(text);
        testing::waitForIdle();
    }
};

}  // namespace parlivo::testing
