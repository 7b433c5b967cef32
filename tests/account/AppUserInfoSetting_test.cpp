// The read-only personal-info screen of messaging, on the kit's dictionary table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/screens/APPUserInfoSettingController.h"
#include "account/views/AppUserSettingPortraitCell.h"
#include "platform/ui/InterfaceRotation.h"
#include "tests/account/ProfileScreenTest.h"

namespace parlivo {
namespace {

class AppUserInfoSettingTest : public testing::ProfileScreenTest {
  protected:
    std::shared_ptr<APPUserInfoSettingController> open() {
        return push(std::make_shared<APPUserInfoSettingController>());
    }
    // The detail text of the row titled `title`.
    std::string detailOf(const std::string& title) {
        // The detail is the first label beside the title label in the same superview, so the title
        // has to be on screen and unique enough for the driver to find.
        const auto label = driver.find(title);
        for (const auto& sibling : label->superview()->subviews()) {
            if (const auto detail = std::dynamic_pointer_cast<ui::Label>(sibling);
                detail && detail != label) {
                return detail->text();
            }
        }
        // The question mark keeps a row that has no detail label apart from one whose detail is
        // empty. The tests expect "" for blank values and would fail on this.
        return "?";
    }
    // The portrait is the first row of the first section. A cell of another type, or none, becomes
    // null, so callers assert the result before reading the avatar.
    std::shared_ptr<AppUserSettingPortraitCell> portrait(
        const std::shared_ptr<APPUserInfoSettingController>& screen) {
        return std::dynamic_pointer_cast<AppUserSettingPortraitCell>(
            screen->table_userInfo()->cellForRowAtIndexPath({0, 0}));
    }
};

TEST_F(AppUserInfoSettingTest, BlankValuesStayEmptyAndTheSexIsAWordOnlyForItsTwoCodes) {
    // The name is empty, the sex code is 0, the e-mail is left out altogether, and the avatar
    // address is only two spaces. Each stands for a different kind of blank.
    signInStoredUser(
        {{"userNickName", ""}, {"sex", 0}, {"mobilePhone", "13800000000"}, {"userAvatar", "  "}});
    const auto screen = open();
    EXPECT_EQ(detailOf("昵称"), "");  // not "未设置" here
    EXPECT_EQ(detailOf("性别"), "");
    EXPECT_EQ(detailOf("手机"), "13800000000");
    EXPECT_EQ(detailOf("邮箱"), "");
    const auto cell = portrait(screen);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->avatar()->image());
    // An address that is present but blank still leads to the default picture, unlike a missing
    // address, which leaves the image unset in the next test.
    EXPECT_EQ(cell->avatar()->image()->name(), "default_user_img");

    // No row reacts to a tap.
    driver.tap("性别");
    driver.tap("头像");
    EXPECT_EQ(personalStack()->topViewController(), screen);
    EXPECT_TRUE(requestsBesidesAdverts().empty());
}

TEST_F(AppUserInfoSettingTest, AUserWithoutAPictureAddressKeepsThePortraitEmpty) {
    // There is no userAvatar key here at all, which is what separates this user from the one with
    // a blank address.
    signInStoredUser({{"sex", 2}, {"userNickName", "小雷"}});
    const auto screen = open();
    EXPECT_EQ(detailOf("性别"), "女");
    EXPECT_EQ(detailOf("昵称"), "小雷");
    const auto cell = portrait(screen);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->avatar()->image());
}

TEST_F(AppUserInfoSettingTest, TheRowsAreDrawnAgainWhenTheDeviceTurns) {
    signInStoredUser({{"userNickName", "小雷"}});
    open();
    // A row still drawn as before the turn.
    driver.find<ui::Label>("小雷")->setText("stale");

    EXPECT_TRUE(driver.rotateDevice(ui::InterfaceOrientationLandscapeLeft));

    // The label was overwritten by hand, so only drawing the row again from the user's data can
    // bring the name back.
    EXPECT_EQ(detailOf("昵称"), "小雷");
    EXPECT_FALSE(driver.exists("stale"));
}

}  // namespace
}  // namespace parlivo
