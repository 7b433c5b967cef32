// The messaging settings: the app user, the alert state, the no-disturb period, the version
// line, clearing every record, and the operations no row runs (log viewers, log upload,
// log-out).
#include "messaging/settings/general/KOVASettingViewController.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "messaging/managers/KOVANotificationCenter.h"
#include "messaging/settings/nodisturb/KOVANoDisturbSettingViewController.h"
#include "messaging/settings/nodisturb/ZYNTimePickerView.h"
#include "messaging/views/settingcells/AppUserSettingCell.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/core/NotificationCenter.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImPushService.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using testing::kToAlice;
using testing::kToBob;
using ::testing::Not;
using testing::ShowsText;
using testing::ShowsTextsInOrder;

class KOVASettingViewControllerTest : public testing::MessagingScreenTest {
  protected:
    // The app user is separate from the messaging account: the first row shows this one, while the
    // device is signed in as alice.
    void SetUp() override {
        MessagingScreenTest::SetUp();
        setAppUser("李雷", "lilei", "");
    }

    // Replaces the login user in the shared configuration. A screen already open is not told here,
    // so tests call this before openSettings().
    static void setAppUser(const std::string& fullName, const std::string& userName,
                           const std::string& avatar) {
        auto user = std::make_shared<ModelUser>();
        user->setUserId(7);
        user->setUserFullName(fullName);
        user->setUserName(userName);
        user->setUserAvatar(avatar);
        ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
    }

    // Builds a new stack and screen each time, so a second call stands for leaving the settings
    // and opening them again.
    void openSettings() {
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        screen = std::make_shared<KOVASettingViewController>();
        stack->pushViewController_animated(screen, false);
        driver.settle();
    }

    // Null when the first row is missing or of another kind, so a test should check it before use.
    std::shared_ptr<AppUserSettingCell> appUserCell() const {
        return std::dynamic_pointer_cast<AppUserSettingCell>(
            screen->tableView()->cellForRowAtIndexPath({0, 0}));
    }

    // Asks for at most 100 messages, so the count is exact only below that; the tests send two.
    std::size_t messagesWithBob() const {
        return device->conversationService()->messagesInSession(kToBob, nullptr, 100).size();
    }
    std::size_t recentSessionCount() const {
        return device->conversationService()->allRecentSessions().size();
    }

    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<KOVASettingViewController> screen;
};

TEST_F(KOVASettingViewControllerTest, TheRowsShowTheAppUserTheAlertsThePeriodAndTheVersion) {
    // Stored before opening, because the rows take the period from the client when they are built.
    storeNoDisturb(true, 22, 0, 8, 0);
    openSettings();

    EXPECT_THAT(driver.snapshot(),
                ShowsTextsInOrder(
                    {"设置", "李雷", "帐号：lilei", "消息提醒", "未开启",
                     "在iPhone的“设置- 通知中心”功能，找到应用程序“Parlivo”，可以更改Parlivo新消息提醒设置",
                     "免打扰", "22:00到08:00"}));
    // The version label is checked for visibility only after scrolling down to the last row.
    EXPECT_NE(driver.scrollTo("清空所有聊天记录"), nullptr);
    EXPECT_EQ(screen->versionLabel()->text(), "版本号:1.0  SDK版本:" + ImClient::sdkVersion());
    EXPECT_THAT(driver.snapshot(), ShowsText(screen->versionLabel()->text()));

    EXPECT_EQ(appUserCell()->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);

    driver.tap("消息提醒");  // a row without an action
    EXPECT_EQ(stack->topViewController(), screen);
}

TEST_F(KOVASettingViewControllerTest, AnAppUserWithoutNameAccountOrPictureStillHasTheFirstRow) {
    // All three values are empty but the user exists, so the row must fall back to the default
    // picture and not vanish.
    setAppUser("", "", "");
    openSettings();

    const auto cell = appUserCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->avatar()->image());
    EXPECT_EQ(cell->avatar()->image()->name(), "default_user_img");
    EXPECT_EQ(cell->nameLabel()->text(), "");
    // With no account there must be no label left showing the bare prefix.
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("帐号：")));
}

TEST_F(KOVASettingViewControllerTest, AlertsAllowedInTheSystemShowOnReopening) {
    openSettings();
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"消息提醒", "未开启"}));

    // Changing the allowed types does not itself refresh the open screen, hence the second
    // openSettings().
    ui::Application::sharedApplication().setAllowedNotificationTypes(ui::Application::kNotificationTypeAlert);
    openSettings();
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"消息提醒", "已开启"}));
}

TEST_F(KOVASettingViewControllerTest, APeriodSetOnTheNoDisturbScreenShowsOnComingBack) {
    openSettings();
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"消息提醒", "未开启", "免打扰", "未开启"}));

    driver.tap("免打扰");
    ASSERT_TRUE(std::dynamic_pointer_cast<KOVANoDisturbSettingViewController>(stack->topViewController()));
    // The period starts switched off, and the "从" row exists only once it is on, so the switch
    // comes first and its update is awaited.
    driver.tap(driver.findByKind<ui::Switch>());
    testing::waitForIdle();
    driver.tap("从");
    const auto picker = driver.findByKind<ZYNTimePickerView>();
    // Row 7 in the hour wheel and row 5 in the minute wheel give 07:05. The end is never picked,
    // so 08:00 is what the client already held.
    picker->pickerView()->pickRow_inComponent(7, 0);
    picker->pickerView()->pickRow_inComponent(5, 2);
    driver.tap(picker->bkgBtn());
    testing::waitForIdle();

    // The same settings screen comes back here, not a new one, so its row must have been
    // refreshed.
    stack->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"免打扰", "07:05到08:00"}));
}

TEST_F(KOVASettingViewControllerTest, ClearingAsksAndOnlyConfirmedDeletesEveryLocalMessageAndConversation) {
    // Two texts make the conversation with bob and the class message makes a second one. That
    // gives two messages with bob and two recent conversations, so clearing just one conversation
    // would be noticed.
    sendTextsFrom(*phone, {"hello", "again"}, kToAlice);
    sendFrom(*phone, textMessage("上课了"), ImSession::make("class-1", ImSessionType::Team));
    openSettings();
    // Checked first, since the zeros at the end would mean nothing if the messages had never
    // arrived.
    ASSERT_EQ(messagesWithBob(), 2u);
    ASSERT_EQ(recentSessionCount(), 2u);

    driver.tap(driver.scrollTo("清空所有聊天记录"));
    EXPECT_THAT(driver.snapshot(), ShowsText("确定清空所有聊天记录？"));
    // Cancelling comes first, on the same data, so the counts show that the question alone deletes
    // nothing.
    driver.pressAlertButton("取消");
    testing::waitForIdle();
    EXPECT_EQ(messagesWithBob(), 2u);
    EXPECT_EQ(recentSessionCount(), 2u);
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("消息已删除")));

    driver.tap(driver.scrollTo("清空所有聊天记录"));
    driver.pressAlertButton("确定");
    // Unlike after cancelling, there is no wait for idle here: the records have to be gone as soon
    // as the button has been handled.
    EXPECT_THAT(driver.snapshot(), ShowsText("消息已删除"));
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_EQ(messagesWithBob(), 0u);
    EXPECT_EQ(recentSessionCount(), 0u) << "the recent conversations go with their messages";
}

TEST_F(KOVASettingViewControllerTest, ACountedCustomNotificationRebuildsTheRows) {
    openSettings();
    // The badge type alone counts as alerts being on. The check that follows shows that the row
    // stays old until something rebuilds it.
    ui::Application::sharedApplication().setAllowedNotificationTypes(ui::Application::kNotificationTypeBadge);
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("已开启")));

    // The notice carries no count; its arrival is enough to make the screen read the state again.
    NotificationCenter::defaultCenter().post(kKOVACustomNotificationCountChanged);
    driver.settle();
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"消息提醒", "已开启"}));
}

TEST_F(KOVASettingViewControllerTest, TheLogSheetPresentsEachViewerInAStackOfItsOwn) {
    const struct {
        const char* button;
        const char* title;
    } cases[] = {
        {"查看 DEMO 配置", "Demo Config"}, {"查看 SDK 日志", "SDK Log"}, {"查看 Demo 日志", "Demo Log"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.button);
        openSettings();
        // Called directly, because no row of the table leads to the sheet.
        screen->onTouchShowLog();
        driver.settle();
        EXPECT_THAT(
            driver.snapshot(),
            ::testing::HasSubstr(
                "ActionSheet \"查看日志\" \"\" [查看 DEMO 配置] [查看 SDK 日志] [查看 Demo 日志] [取消]"));

        driver.pressAlertButton(each.button);
        // The viewer is presented by the navigation stack, wrapped in one of its own, and not
        // pushed. The cast gives null if it came bare.
        const auto presented =
            std::dynamic_pointer_cast<ui::NavigationController>(stack->presentedViewController());
        ASSERT_NE(presented, nullptr);
        EXPECT_EQ(presented->topViewController()->title(), each.title);
        // The viewer is dismissed before the next pass puts up a new stack.
        presented->dismissViewControllerAnimated_completion(false, nullptr);
        driver.settle();
    }

    screen->onTouchShowLog();
    driver.settle();
    driver.pressAlertButton("取消");
    EXPECT_EQ(stack->presentedViewController(), nullptr);
}

TEST_F(KOVASettingViewControllerTest, AnUploadedLogsAddressGoesToThePasteboardAndAFailureIsToasted) {
    openSettings();
    screen->onTouchUploadLog();
    // Checked before waiting: the HUD must be up while the upload is still running.
    EXPECT_TRUE(ActivityHud::isVisible());
    testing::waitForIdle();

    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), files.url("/im/files/1"));
    EXPECT_THAT(driver.snapshot(), ShowsText("上传日志成功,URL已复制到剪切板中"));
    // Lets the success message go before the failing upload is started.
    driver.advanceClock(3.1);

    // A marker text: if the failed upload wrote even an empty address to the pasteboard, it would
    // be lost.
    ui::Pasteboard::generalPasteboard()->setString("before");
    ImLocalService::shared()->setOnline(false);
    screen->onTouchUploadLog();
    testing::waitForIdle();
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), "before");
    EXPECT_THAT(driver.snapshot(), ShowsText("上传日志失败"));
    // Other tests use the same shared service, so it must not stay offline.
    ImLocalService::shared()->setOnline(true);
}

TEST_F(KOVASettingViewControllerTest, LoggingOutPostsTheLogoutNoticeEvenWhenTheClientFails) {
    appDelegate()->commonInitListenEvents();  // the launch's listeners: the delegate finishes the logout
    // The second case is the point of the table: the client refuses the logout and the notice is
    // still posted once, so a user is not held back by a failing service.
    const struct {
        const char* name;
        const char* button;
        bool failing;
        int posts;
    } cases[] = {
        {"cancelled", "取消", false, 0}, {"refused", "确定", true, 1}, {"signed out", "确定", false, 1}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each pass needs a signed-in client, and an earlier pass may have ended signed out.
        ASSERT_TRUE(signIn(*device, "alice"));
        openSettings();
        // Created inside the loop, so its count starts at zero and covers this pass only.
        testing::NotificationSpy spy("KOVANotificationLogout");
        if (each.failing) {
            ImLocalService::shared()->failNextCall("logout", 500);
        }

        screen->logoutCurrentAccount();
        driver.settle();
        EXPECT_THAT(driver.snapshot(), ShowsText("退出当前帐号？"));
        driver.pressAlertButton(each.button);
        testing::waitForIdle();

        EXPECT_EQ(spy.count(), each.posts);
    }
}

}  // namespace
}  // namespace parlivo
