#pragma once

#include <memory>
#include <string>

#include "account/screens/LoginController.h"
#include "foundation/store/DBInit.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/TextField.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {

// The account screens over the main tab bar, with the database, a messaging account that
// accepts "im-token", and the helpers to reach the login overlay the application shows.
class AccountScreenTest : public ScreenTest {
  protected:
    static constexpr std::int32_t kUserId = 1001;

    void SetUp() override {
        ScreenTest::SetUp();
        DBInit::dbInit();
        ImLocalService::shared()->registerAccount("im1001", "im-token");
        showInTabBar();
    }

    // The login overlay as an opener shows it.
    std::shared_ptr<LoginController> openLogin() {
        appDelegate()->showNewLoginScreen();
        testing::waitForIdle();
        return loginScreen();
    }
    std::shared_ptr<LoginController> loginScreen() const {
        return rootScreen<LoginController>(appDelegate()->naviLogin());
    }
    // Login overlays whose view is on the window.
    int loginOverlaysShown() const {
        int shown = 0;
        for (const auto& view : window()->subviews()) {
            shown += isLoginStack(*view) ? 1 : 0;
        }
        return shown;
    }

    // Replaces the field's text by typing, as a user would.
    void fill(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        driver.tap(field);
        driver.clearText();
        if (!text.empty()) {
            driver.type(text);
        }
    }

    // The field of the table row named `name` (the label left of it).
    std::shared_ptr<ui::TextField> fieldOfRow(const std::string& name) const {
        for (const auto& sibling : driver.find(name)->superview()->subviews()) {
            if (auto field = std::dynamic_pointer_cast<ui::TextField>(sibling)) {
                return field;
            }
        }
        return nullptr;
    }

  private:
    static bool isLoginStack(const ui::View& view) {
        for (const auto& child : view.subviews()) {
            if (child->kindName() == "LoginView2" || isLoginStack(*child)) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace parlivo::testing
