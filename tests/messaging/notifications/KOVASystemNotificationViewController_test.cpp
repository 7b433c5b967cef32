// The verification screen: the account's friend and team requests 20 at a time, answered in
// their rows (each answer's outcome by type and error), deleted, cleared, and marked read on
// leaving when something was unread.
#include "messaging/notifications/KOVASystemNotificationViewController.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/notifications/KOVASystemNotificationCell.h"
#include "platform/chatkit/ChatKit.h"
#include "platform/chatkit/ChatKitTable.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImTeamService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::Reply;
using testing::ShowsText;

// Builds a request from carol about team class-1, whatever the type. The operation selects the
// wording and the buttons for friend notifications; the default makes a friend notification a
// request, which can be answered.
ImSystemNotification notificationOf(int type, int operation = ImUserAddOperationRequest) {
    ImSystemNotification notification;
    notification.type = type;
    notification.sourceID = "carol";
    notification.targetID = "class-1";
    // The tests look for this text followed by a number, such as "附言 3" for the last of three
    // posted, to tell copies apart.
    notification.postscript = "附言";
    notification.attachment.operationType = operation;
    return notification;
}

class KOVASystemNotificationViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        provider->userNames = {{"bob", "Bob"}, {"carol", "Carol"}};
    }

    // Static, so that the lambda without captures in the test about leaving can call it too.
    static std::shared_ptr<ImSystemNotificationService> notifications() {
        return ImClient::instance()->systemNotificationService();
    }

    // The screen pushed over a root, as the contacts page pushes it; no reference to it is
    // kept, so popping it destroys it.
    void openScreen() {
        // The plain controller underneath gives leaveScreen something to pop back to.
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        stack->pushViewController_animated(std::make_shared<KOVASystemNotificationViewController>(), false);
        driver.settleMidFlight();
    }
    // Needs openScreen to have run first, as that sets the stack. Waiting for idle lets the work
    // started by leaving, such as marking notifications read, finish before a test counts it.
    void leaveScreen() {
        stack->popViewControllerAnimated(false);
        testing::waitForIdle();
    }

    // Looks the table up on every call, because each openScreen builds a new screen with a table
    // of its own.
    int rowCount() { return driver.findByKind<ui::TableView>()->numberOfRowsInSection(0); }
    // The cast is unchecked, so this holds only while the table's cells are
    // KOVASystemNotificationCell objects. Row 0 is the newest notification.
    std::shared_ptr<KOVASystemNotificationCell> row(int index) {
        return std::static_pointer_cast<KOVASystemNotificationCell>(
            driver.findByKind<ui::TableView>()->cellForRowAtIndexPath({0, index}));
    }
    // True only when both buttons are visible; hiding either one makes it false.
    static bool buttonsShown(const KOVASystemNotificationCell& cell) {
        return !cell.acceptButton()->isHidden() && !cell.refuseButton()->isHidden();
    }

    // Replaced by each openScreen and used by leaveScreen to pop the screen.
    std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(KOVASystemNotificationViewControllerTest, AFullFirstPageOffersMoreAndAShortOneDoesNot) {
    struct Case {
        int type;
        int stored;
        int firstPage;
        bool more;
    };
    // A page holds 20. With 19 stored the first page is short and no button appears; with exactly
    // 20 it is full, so the button appears although nothing is left to load. With 27 the first
    // page shows 20 and one tap brings the count to 27.
    const std::vector<Case> cases{
        {ImSystemNotificationTypeTeamApply, 20, 20, true},
        {ImSystemNotificationTypeTeamApply, 19, 19, false},
        {ImSystemNotificationTypeTeamInvite, 20, 20, true},
        {ImSystemNotificationTypeTeamInvite, 19, 19, false},
        {ImSystemNotificationTypeFriendAdd, 20, 20, true},
        {ImSystemNotificationTypeFriendAdd, 19, 19, false},
        {ImSystemNotificationTypeFriendAdd, 27, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " x " + std::to_string(c.stored));
        // The cases share alice's store, so what the case before left there would otherwise add to
        // this one's count.
        notifications()->deleteAllNotifications();
        testing::postSystemNotifications("alice", notificationOf(c.type), c.stored);
        openScreen();

        EXPECT_THAT(driver.snapshot(), ShowsText("验证消息"));
        EXPECT_EQ(rowCount(), c.firstPage);
        EXPECT_EQ(row(0)->handleInfoLabel()->isHidden(), true);
        const auto footer = driver.findByKind<ui::TableView>()->tableFooterView();
        // The cast gives null both for no footer and for a footer that is not a button, and either
        // counts as no offer of more.
        const auto more = std::dynamic_pointer_cast<ui::Button>(footer);
        EXPECT_EQ(more != nullptr, c.more);
        if (more) {
            EXPECT_EQ(more->currentTitle(), "载入更多");
            // The footer sits below up to 20 rows, so it is brought into view before the tap.
            driver.scrollTo("载入更多");
            driver.tap("载入更多");
            EXPECT_EQ(rowCount(), c.stored);
            // The button stays, even after a short page.
            EXPECT_EQ(driver.findByKind<ui::TableView>()->tableFooterView(), more);
        }
        leaveScreen();
    }
}

TEST_F(KOVASystemNotificationViewControllerTest, RowsSayWhatEachNotificationIsAndOfferButtonsOnlyToRequests) {
    struct Case {
        ImSystemNotification notification;
        std::string detail;
        bool buttons;
    };
    // Only a team application, a team invitation and a friend request ask for an answer, so just
    // those three rows have buttons. The friend rows share one type and differ by operation; 9
    // matches none of the four named operations and falls through to "未知请求".
    const std::vector<Case> cases{
        {notificationOf(ImSystemNotificationTypeTeamApply), "申请加入群 Class One", true},
        {notificationOf(ImSystemNotificationTypeTeamApplyReject), "群 Class One 拒绝你加入", false},
        {notificationOf(ImSystemNotificationTypeTeamInvite), "群 Class One 邀请你加入", true},
        {notificationOf(ImSystemNotificationTypeTeamInviteReject), "拒绝了群 Class One 邀请", false},
        {notificationOf(5, ImUserAddOperationAdd), "已添加你为好友", false},
        {notificationOf(5, ImUserAddOperationRequest), "请求添加你为好友", true},
        {notificationOf(5, ImUserAddOperationVerify), "通过了你的好友请求", false},
        {notificationOf(5, ImUserAddOperationReject), "拒绝了你的好友请求", false},
        {notificationOf(5, 9), "未知请求", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        notifications()->deleteAllNotifications();
        testing::postSystemNotifications("alice", c.notification, 1);
        openScreen();

        const auto cell = row(0);
        // The title is the sender's display name, looked up from the id "carol", while the detail
        // line carries the wording under test.
        EXPECT_EQ(cell->textLabel()->text(), "Carol");
        EXPECT_EQ(cell->detailTextLabel()->text(), c.detail);
        EXPECT_THAT(driver.snapshot(), ShowsText("附言 1"));
        EXPECT_EQ(buttonsShown(*cell), c.buttons);
        // Unanswered: a notice without buttons shows an empty result.
        EXPECT_EQ(cell->handleInfoLabel()->text(), "");
        leaveScreen();
    }
}

TEST_F(KOVASystemNotificationViewControllerTest, EachAnswerEndsAsItsTypeAndErrorSay) {
    auto& service = *ImLocalService::shared();
    // These three arrangements make real requests through the other user's services instead of
    // posting ready-made notifications, so that answering them acts on something the service
    // knows. Here alice owns class-2 and joining needs approval, which brings the application to
    // her.
    const auto application = [&] {
        declare({}, {{"class-2", "英语角", 1, "alice", {"alice"}, ImTeamJoinModeNeedAuth}});
        phone->teamService()->applyToTeam("class-2", "让我进", nullptr);
        testing::waitForIdle();
    };
    // Declares class-9 again on every call, which matters because some cases remove the team.
    // Alice is not among its members, so she can be invited.
    const auto invitation = [&] {
        declare({}, {{"class-9", "数学角", 1, "bob", {"bob"}}});
        phone->teamService()->addUsers({"alice"}, "class-9", "来吧", nullptr);
        testing::waitForIdle();
    };
    const auto friendRequest = [&] {
        phone->userService()->requestFriend({"alice", ImUserOperationRequest, "加我"}, nullptr);
        testing::waitForIdle();
    };
    const auto offline = [&] { service.setOnline(false); };
    // Returns a function that arms the failure later, when the case runs it. The operation pointer
    // is copied into that function and stays valid because the cases pass string literals.
    const auto failing = [&](const char* operation) {
        return [&service, operation] { service.failNextCall(operation, 500); };
    };
    const auto teamGone = [&] { service.removeTeam("class-9"); };
    // This error stays set until it is cleared, so the loop resets it before going on to the next
    // case.
    const auto friendsFailing = [] {
        ImClient::instance()->userService()->setRequestError(ImError{500, "refused"});
    };
    const auto nothing = [] {};
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> breakIt;
        bool accept;
        std::string toast;   // empty: none
        std::string result;  // empty: the buttons stay
    };
    // Being offline, a missing team and a failed friend answer each show a toast and keep the
    // buttons, so the user can try again. Error 500 on a team answer shows no toast and ends the
    // row as "已过期", whether alice was accepting or refusing.
    const std::vector<Case> cases{
        {"application passed", application, nothing, true, "同意成功", "已同意"},
        {"application refused", application, nothing, false, "拒绝成功", "已拒绝"},
        {"application offline", application, offline, true, "网络问题，请重试", ""},
        {"application refusal offline", application, offline, false, "网络问题，请重试", ""},
        {"application failing", application, failing("passApplyToTeam"), true, "", "已过期"},
        {"application refusal failing", application, failing("rejectApplyToTeam"), false, "", "已过期"},
        {"invitation accepted", invitation, nothing, true, "接受成功", "已同意"},
        {"invitation refused", invitation, nothing, false, "拒绝成功", "已拒绝"},
        {"invitation offline", invitation, offline, true, "网络问题，请重试", ""},
        {"invitation of a team gone", invitation, teamGone, true, "群不存在", ""},
        {"invitation refused, team gone", invitation, teamGone, false, "群不存在", ""},
        {"invitation failing", invitation, failing("acceptInvite"), true, "", "已过期"},
        {"friend verified", friendRequest, nothing, true, "验证成功", "已同意"},
        {"friend rejected", friendRequest, nothing, false, "拒绝成功", "已拒绝"},
        {"friend verification failing", friendRequest, friendsFailing, true, "验证失败,请重试", ""},
        {"friend rejection failing", friendRequest, friendsFailing, false, "拒绝失败,请重试", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notifications()->deleteAllNotifications();
        c.arrange();
        openScreen();
        // The store was emptied just before, so the single row must be the request this case
        // arranged.
        ASSERT_EQ(rowCount(), 1);
        ASSERT_TRUE(buttonsShown(*row(0)));

        // The fault is introduced only after the row is on screen, so it hits the answer and not
        // the arranging or the listing.
        c.breakIt();
        driver.tap(c.accept ? row(0)->acceptButton() : row(0)->refuseButton());
        testing::waitForIdle();

        if (c.toast.empty()) {
            EXPECT_FALSE(driver.existsKind("Toast"));
        } else {
            EXPECT_THAT(driver.snapshot(), ShowsText(c.toast));
        }
        // An empty result means the request is still open: both buttons stay and the result label
        // is hidden. Otherwise the label takes their place.
        EXPECT_EQ(buttonsShown(*row(0)), c.result.empty());
        EXPECT_EQ(row(0)->handleInfoLabel()->isHidden(), c.result.empty());
        if (!c.result.empty()) {
            EXPECT_EQ(row(0)->handleInfoLabel()->text(), c.result);
        }

        // The answer is kept: the row shows it on the next visit.
        service.setOnline(true);
        ImClient::instance()->userService()->setRequestError(std::nullopt);
        leaveScreen();
        driver.advanceClock(2.1);
        openScreen();
        // The reopened screen builds its row from what was stored, so an answer held only by the
        // old cell would bring the buttons back here.
        EXPECT_EQ(buttonsShown(*row(0)), c.result.empty());
        leaveScreen();
    }
}

TEST_F(KOVASystemNotificationViewControllerTest, ASenderWithoutAPictureShowsThePlaceholder) {
    provider->avatarImage = ui::Image::imageWithSize({40, 40}, "placeholder");
    files.on("GET", "/refused.png", Reply::withStatus(404));
    testing::postSystemNotifications("alice", notificationOf(5), 1);
    // Covers two ways of having no picture: an empty address, and an address that the file server
    // answers with 404. The one notification posted above serves both passes.
    for (const auto& address : {std::string(), files.url("/refused.png")}) {
        SCOPED_TRACE(address);
        provider->avatarUrl = address;
        openScreen();
        // Without this wait the check could pass merely because the refused download had not
        // finished yet.
        testing::waitForIdle();
        EXPECT_EQ(row(0)->avatarImageView()->image(), provider->avatarImage);
        leaveScreen();
    }
}

TEST_F(KOVASystemNotificationViewControllerTest, RowsAreDeletedOneByOneOrAllAtOnce) {
    testing::postSystemNotifications("alice", notificationOf(5), 3);
    openScreen();
    ASSERT_EQ(rowCount(), 3);

    // Row 0 is the last of the three posted, which is why "附言 3" is the text that must disappear.
    driver.swipe(row(0), ui::SwipeGestureRecognizer::Left);
    driver.tap("Delete");
    EXPECT_EQ(rowCount(), 2);
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("附言 3")));  // the newest went
    // The store is asked directly, with a limit well above the three posted, so a row removed from
    // the table alone would be noticed.
    EXPECT_EQ(notifications()->fetchSystemNotifications(std::nullopt, 20).size(), 2u);

    driver.tap("清空");
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(notifications()->fetchSystemNotifications(std::nullopt, 20).empty());
}

TEST_F(KOVASystemNotificationViewControllerTest, LeavingMarksAllReadOnlyWhenSomethingWasUnread) {
    // Counts matching log entries over the whole test. The log is not cleared between visits, so
    // the expected totals run 1, 1, 2 and an unchanged total means that visit marked nothing.
    const auto markedRead = [] {
        const auto calls = notifications()->callLog().calls();
        return std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.find("markAllNotificationsAsRead") != std::string::npos;
        });
    };

    testing::postSystemNotifications("alice", notificationOf(5), 2);
    openScreen();
    leaveScreen();
    EXPECT_EQ(markedRead(), 1);
    EXPECT_EQ(ImLocalService::shared()->systemNotificationUnreadCount("alice"), 0);

    // All read already: nothing to mark.
    openScreen();
    leaveScreen();
    EXPECT_EQ(markedRead(), 1);

    // One arriving while the screen is open shows on top and is marked read on leaving.
    openScreen();
    testing::postSystemNotifications("alice", notificationOf(ImSystemNotificationTypeTeamInvite), 1);
    driver.settle();
    // The two read notifications are still listed, so the new one makes three, and its invitation
    // wording in row 0 shows it went on top.
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(row(0)->detailTextLabel()->text(), "群 Class One 邀请你加入");
    leaveScreen();
    EXPECT_EQ(markedRead(), 2);
    EXPECT_EQ(ImLocalService::shared()->systemNotificationUnreadCount("alice"), 0);
}

}  // namespace
}  // namespace parlivo
