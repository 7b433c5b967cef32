// The table screens of the messaging settings and the own profile redraw their rows when the
// device turns; the text editors keep what was typed through it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/settings/general/KOVASettingViewController.h"
#include "messaging/settings/nodisturb/KOVANoDisturbSettingViewController.h"
#include "messaging/settings/profile/KOVABirthSettingViewController.h"
#include "messaging/settings/profile/KOVAGenderSettingViewController.h"
#include "messaging/settings/profile/KOVAProfileTextEditors.h"
#include "messaging/settings/profile/KOVAUserInfoSettingViewController.h"
#include "platform/core/Value.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/support/messaging/ProfileEditorTest.h"

namespace parlivo {
namespace {

class SettingsRotationTest : public testing::ProfileEditorTest {
  protected:
    void SetUp() override {
        ProfileEditorTest::SetUp();
        ImLocalService::shared()->setUserProfile("alice",
                                                 Value{{"nickName", "Alice"}, {"birth", "1990-06-15"}});
        testing::waitForIdle();
    }
};

TEST_F(SettingsRotationTest, TheTableScreensRedrawTheirRowsWhenTheDeviceTurns) {
    const struct {
        const char* name;
        std::function<std::shared_ptr<ui::ViewController>()> make;
        std::string rowTitle;
    } cases[] = {
        {"settings", [] { return std::make_shared<KOVASettingViewController>(); }, "消息提醒"},
        {"no-disturb", [] { return std::make_shared<KOVANoDisturbSettingViewController>(); }, "免打扰"},
        {"profile", [] { return std::make_shared<KOVAUserInfoSettingViewController>(); }, "昵称"},
        {"gender", [] { return std::make_shared<KOVAGenderSettingViewController>(); }, "男"},
        {"birthday", [] { return std::make_shared<KOVABirthSettingViewController>(); }, "生日"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Application::sharedApplication().setStatusBarOrientation(ui::InterfaceOrientationPortrait);
        push(c.make());
        // A row still drawn as before the turn.
        driver.find<ui::Label>(c.rowTitle)->setText("stale");
        ASSERT_FALSE(driver.exists(c.rowTitle));

        EXPECT_TRUE(driver.rotateDevice(ui::InterfaceOrientationLandscapeLeft));

        EXPECT_EQ(ui::Application::sharedApplication().statusBarOrientation(),
                  ui::InterfaceOrientationLandscapeLeft);
        EXPECT_TRUE(driver.exists(c.rowTitle));
        EXPECT_FALSE(driver.exists("stale"));
    }
}

// The row was built from the stored nickname: redrawn from it, the field would show that while
// "完成" sends what was typed.
TEST_F(SettingsRotationTest, ATextEditorTurnedKeepsShowingAndSendsWhatWasTyped) {
    push(std::make_shared<KOVANickNameSettingViewController>());
    driver.clearText();
    driver.type("Bobby");

    EXPECT_TRUE(driver.rotateDevice(ui::InterfaceOrientationLandscapeRight));
    EXPECT_EQ(driver.findByKind<ui::TextField>()->text(), "Bobby");

    driver.tap("完成");
    testing::waitForIdle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"ImUserService.updateMyUserInfo(3, Bobby)"}));
}

}  // namespace
}  // namespace parlivo
