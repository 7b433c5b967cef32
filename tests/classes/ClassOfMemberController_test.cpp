/*
 * Exercises the class member list screen from the outside: canned server replies go in, taps and
 * pulls drive the screen, and the checks read the form values sent, the rows kept and the text
 * shown. The tests register their replies before the screen opens, because opening already asks
 * for page one. After an action they wait for idle, as rows and tips come only with the reply. The
 * inherited members_ holds the screen under test and navigation_ the stack it sits in. Request
 * counts are taken just before an action, so that only the requests it caused are judged.
 */
#include "classes/ClassOfMemberController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/ClassOfAddMemberController.h"
#include "classes/ClassOfEditMemberController.h"
#include "classes/ClassOfSearchMemberController.h"
#include "messaging/session/KOVASessionViewController.h"
#include "platform/im/ImClient.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/ListPopup.h"
#include "tests/support/messaging/MessagingAccounts.h"
#include "tests/support/screens/MemberScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Not;

class ClassOfMemberControllerTest : public MemberScreenTest {
  protected:
    // Reads the last menu the screen popped up. Without one the result is an empty list, so a
    // matcher reports a plain mismatch instead of the test dereferencing null.
    std::vector<std::string> menuRows() const {
        const auto popup = members_->lastPopOfAddMemberSelectView();
        return popup ? popup->array_PopMenu_title() : std::vector<std::string>{};
    }
    // Gives one name per bar item, in the bar's own order. An item that is no button, or has no
    // image, still takes a place with an empty name, so it cannot slip through as a shorter list.
    std::vector<std::string> rightBarImages() const {
        std::vector<std::string> names;
        for (const auto& item : members_->navigationItem()->rightBarButtonItems()) {
            const auto button = std::dynamic_pointer_cast<ui::Button>(item->customView());
            names.push_back(button && button->currentImage() ? button->currentImage()->name() : "");
        }
        return names;
    }
    // A button of the row of the member of that name.
    void tapInRow(const std::string& name, const std::string& button) {
        // The name label and the row's buttons are siblings, so the search goes up to the label's
        // superview and through its direct children. A button nested one view deeper would not be
        // found.
        for (const auto& view : driver.find(name)->superview()->subviews()) {
            const auto found = std::dynamic_pointer_cast<ui::Button>(view);
            if (found && found->currentTitle() == button) {
                driver.tap(found);
                return;
            }
        }
        // FAIL ends this helper but not the test that called it, so the test runs on and may
        // report further failures that follow from this one.
        FAIL() << "no " << button << " in the row of " << name;
    }
    // Works only while the name order is in force, because it finds the switch by its current
    // title. Once 按学号顺序显示 is chosen the switch carries that title, so a second call on the same
    // screen would not find it.
    void chooseOrder(const std::string& row) {
        while (driver.scroll(table(), {0, -200})) {  // back to the header
        }
        driver.tap("按姓名顺序显示");  // the order switch shows the order in force
        driver.tap(row);
        waitForIdle();
    }
    const std::shared_ptr<ui::TableView>& table() const { return members_->view_member()->tableV_Member(); }
    bool noMoreData() const { return members_->view_member()->loadMoreControl()->hasNoMoreData(); }
};

TEST_F(ClassOfMemberControllerTest, AnEmptyClassShowsItsPictureAndOffersOnlyAdding) {
    serveMembers(0);
    openMembers();
    EXPECT_THAT(driver.snapshot(), ShowsText("你还未添加成员"));
    EXPECT_TRUE(table()->isHidden());
    // The front item is the rightmost one, here the button that opens the add menu. With no
    // members there is nothing to edit, so the edit row must be missing.
    driver.tap(members_->navigationItem()->rightBarButtonItems().front()->customView());
    EXPECT_THAT(menuRows(), ElementsAre("添加成员"));
}

TEST_F(ClassOfMemberControllerTest, TenMembersComeInOnePageWithTheirTotalAndNoMoreData) {
    serveMembers(10);
    openMembers();
    const auto sent = sentTo(endpoint::kClassMembers);
    // The page size is ten and the total is ten, so page one completes the list and a second
    // request would be wrong.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("classId"), "4");
    EXPECT_EQ(sent[0].formValue("page"), "1");
    EXPECT_EQ(sent[0].formValue("rows"), "10");
    EXPECT_EQ(sent[0].formValue("orderBy"), "1");
    // This checks that the field is absent from the form. A field sent with an empty value would
    // fail here too.
    EXPECT_FALSE(sent[0].formValue("name"));
    EXPECT_FALSE(sent[0].formValue("studentNo"));
    EXPECT_THAT(driver.snapshot(), ShowsText("成员总数：10人"));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("你还未添加成员")));
    EXPECT_EQ(members_->array_Member().size(), 10u);
    EXPECT_TRUE(noMoreData());

    driver.tap(members_->navigationItem()->rightBarButtonItems().front()->customView());
    EXPECT_THAT(menuRows(), ElementsAre("添加成员", "编辑成员"));
}

TEST_F(ClassOfMemberControllerTest, AFailedPageKeepsTheRowsAndIsAskedForAgain) {
    serveMembers(25);
    openMembers();
    pullUp(table());
    waitForIdle();
    // Two pages of ten are in, which makes page 3 the one that fails below.
    ASSERT_EQ(members_->array_Member().size(), 20u);
    server.on("POST", apiPath(endpoint::kClassMembers), Reply::withStatus(500));
    pullUp(table());
    waitForIdle();
    // The page counter tells the last page that arrived, not the last one asked for. It stays at 2
    // after the failure, so the next pull asks for 3 again; had it moved on, members 21 to 25
    // would be skipped.
    EXPECT_EQ(members_->page(), 2);
    EXPECT_EQ(members_->array_Member().size(), 20u);
    EXPECT_EQ(sentTo(endpoint::kClassMembers).back().formValue("page"), "3");

    serveMembers(25);
    pullUp(table());
    waitForIdle();
    EXPECT_EQ(sentTo(endpoint::kClassMembers).back().formValue("page"), "3");
    // The last page brings 5 rows: 10 + 10 + 5 = 25 reaches the total, which ends the loading.
    EXPECT_EQ(members_->array_Member().size(), 25u);
    EXPECT_TRUE(noMoreData());
}

TEST_F(ClassOfMemberControllerTest, ThePageTwoOfAnOlderLoadIsDroppedAfterARefresh) {
    ReplyGate gate;
    server.on("POST", apiPath(endpoint::kClassMembers),
              MemberReplies::holdingPageTwo(MemberReplies::classOfMembers(25), gate));
    openMembers();
    members_->loadMoreData();  // page 2 waits at the gate
    members_->pullRefreshData();
    // The gate opens only after the refresh has begun, so page 2 belongs to an outdated load
    // whenever its reply lands. If it were taken in, its rows would join the refreshed ten.
    gate.open();
    waitForIdle();
    EXPECT_EQ(members_->array_Member().size(), 10u);
    EXPECT_EQ(members_->page(), 1);
}

TEST_F(ClassOfMemberControllerTest, TheOrderMenuReloadsFromPageOneInTheChosenOrder) {
    serveMembers(25);
    openMembers();
    pullUp(table());
    waitForIdle();
    pullUp(table());
    waitForIdle();
    // All 25 rows must be in first: the check after the reorder then shows that the end-of-list
    // mark was cleared, not that it was unset all along.
    ASSERT_TRUE(noMoreData());

    auto before = sentTo(endpoint::kClassMembers).size();
    chooseOrder("按学号顺序显示");
    EXPECT_THAT(menuRows(), ElementsAre("按姓名顺序显示", "按学号顺序显示"));
    auto sent = sentSince(endpoint::kClassMembers, before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("orderBy"), "2");
    EXPECT_EQ(sent[0].formValue("page"), "1");
    EXPECT_THAT(driver.snapshot(), ShowsText("按学号顺序显示"));
    EXPECT_FALSE(noMoreData());
    // Under order 2 the replies start with 成员25, so finding it in front shows that the old rows
    // were replaced and not added to.
    EXPECT_EQ(members_->array_Member().front()->name(), "成员25");

    // Picking the order that is already in force is not a no-op: it must reload page one as well.
    before = sentTo(endpoint::kClassMembers).size();
    while (driver.scroll(table(), {0, -200})) {
    }
    driver.tap("按学号顺序显示");  // the switch, then the same order in the menu, in front
    driver.tap("按学号顺序显示");
    waitForIdle();
    sent = sentSince(endpoint::kClassMembers, before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("orderBy"), "2");
    EXPECT_EQ(sent[0].formValue("page"), "1");
}

TEST_F(ClassOfMemberControllerTest, TheMenusHangFlushRightBelowTheHeader) {
    serveMembers(10);
    for (const auto profile : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        // The device is switched before the screen opens, so each pass checks a screen built for
        // that size.
        useDevice(profile);
        const bool tablet = profile == ui::DeviceProfile::Tablet;
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        openMembers();
        driver.tap(members_->navigationItem()->rightBarButtonItems().front()->customView());
        const auto frame = members_->lastPopOfAddMemberSelectView()->selectImgPopView()->frame();
        // The right edge has to meet the screen's edge: on a screen W wide the menu starts at W -
        // 120 on the phone and at W - 200 on the tablet.
        EXPECT_DOUBLE_EQ(frame.origin.x + frame.size.width, ui::Screen::mainScreen().bounds().size.width);
        EXPECT_DOUBLE_EQ(frame.size.width, tablet ? 200 : 120);
        EXPECT_DOUBLE_EQ(frame.origin.y, tablet ? 124 : 100);
        driver.tap("添加成员");
        waitForIdle();
        EXPECT_NE(topScreen<ClassOfAddMemberController>(navigation_), nullptr);
        EXPECT_EQ(top()->title(), "一班");
    }
}

TEST_F(ClassOfMemberControllerTest, ATeacherAddsAndSearchesAndAnyoneElseOnlySearches) {
    serveMembers(10);
    struct Case {
        std::int32_t role;
        std::vector<std::string> images;  // rightmost first
    };
    // The last case uses a bare number so that the search-only result is also checked beyond the
    // named roles.
    const Case cases[] = {
        {ClassReplies::kTeacherRole, {"addtag.png", "fragment_stu_record_search.png"}},
        {ClassReplies::kStudentRole, {"fragment_stu_record_search.png"}},
        {ClassReplies::kParentRole, {"fragment_stu_record_search.png"}},
        {6, {"fragment_stu_record_search.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        ClassReplies::signIn(1001, c.role);
        openMembers();
        EXPECT_EQ(rightBarImages(), c.images);
        // Search is the last item in each case: second of two for a teacher, the only one for the
        // others.
        driver.tap(members_->navigationItem()->rightBarButtonItems().back()->customView());
        waitForIdle();
        EXPECT_NE(topScreen<ClassOfSearchMemberController>(navigation_), nullptr);
    }
}

TEST_F(ClassOfMemberControllerTest, EachReturnReloadsPageOneInTheOrderInForce) {
    serveMembers(25);
    openMembers();
    chooseOrder("按学号顺序显示");
    // These run later, inside the loop, and act on the same open screen. 成员25 can be tapped
    // without loading more because the chosen order puts it on page one.
    const std::function<void()> leaveAndReturn[] = {
        [&] { chooseFromAddMenu("添加成员"); },
        [&] { chooseFromAddMenu("编辑成员"); },
        [&] { driver.tap(members_->navigationItem()->rightBarButtonItems().back()->customView()); },
        [&] { tapInRow("成员25", "跟TA聊天"); },
    };
    for (const auto& leave : leaveAndReturn) {
        leave();
        waitForIdle();
        // Another screen must really be on top. Otherwise the pop below would have nothing to pop
        // and no return would be tested.
        ASSERT_NE(top(), members_);
        // Counted after leaving, so that only the request caused by coming back is looked at.
        const auto before = sentTo(endpoint::kClassMembers).size();
        navigation_->popToRootViewControllerAnimated(false);
        waitForIdle();
        const auto sent = sentSince(endpoint::kClassMembers, before);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].formValue("page"), "1");
        EXPECT_EQ(sent[0].formValue("orderBy"), "2");
        EXPECT_EQ(members_->array_Member().size(), 10u);
    }
}

TEST_F(ClassOfMemberControllerTest, AFriendRequestAsksForAMessageAndSaysHowItWent) {
    serveMembers(10);
    ASSERT_TRUE(testing::signInMessagingAccount("teacher"));
    const auto users = ImClient::instance()->userService();
    // The friend list is set before the screen opens; im1, the account of 成员1, is the one friend
    // in it.
    users->setMyFriends({{"im1"}});
    openMembers();
    tapInRow("成员1", "加为好友");  // a friend already
    EXPECT_THAT(driver.snapshot(), ShowsText("你们已经是好友关系了"));
    EXPECT_EQ(alertMessage(), "");
    // Tips stay for 2 s and cover what lies under them, so the clock moves just past that before
    // the next tap.
    driver.advanceClock(2.1);

    tapInRow("成员3", "加为好友");
    EXPECT_EQ(alertMessage(), "输入验证信息");
    driver.pressAlertButton("确定");  // nothing typed
    waitForIdle();
    // The message is optional: confirming the alert with nothing typed still sends the request.
    EXPECT_EQ(users->callLog().calls().back(), "ImUserService.requestFriend(im3, 2, )");
    EXPECT_THAT(driver.snapshot(), ShowsText("添加成功"));
    driver.advanceClock(2.1);

    // The typed message must still go out to im4; only the tip that reports the outcome changes.
    users->setRequestError(ImError{kImErrorNotConnected, "offline"});
    tapInRow("成员4", "加为好友");
    driver.type("我是王老师");
    driver.pressAlertButton("确定");
    waitForIdle();
    EXPECT_EQ(users->callLog().calls().back(), "ImUserService.requestFriend(im4, 2, 我是王老师)");
    EXPECT_THAT(driver.snapshot(), ShowsText("添加失败"));
}

TEST_F(ClassOfMemberControllerTest, ChatGoesToTheMembersAccountAndABlankAccountGetsOnlyATip) {
    server.on(
        "POST", apiPath(endpoint::kClassMembers),
        Reply::envelope(
            true, {{"records", {MemberReplies::memberObject(1, "im1"), MemberReplies::memberObject(2, " ")}},
                   {"total", 2}}));
    openMembers();
    // Taken before any tap, so that an equal count later shows the blank account led to no call on
    // the user service. Member 2's account is a single space, which has to count as no account.
    const auto friendRequests = ImClient::instance()->userService()->callLog().calls().size();
    tapInRow("成员2", "跟TA聊天");
    EXPECT_THAT(driver.snapshot(), ShowsText("该成员没有聊天账号"));
    EXPECT_EQ(top(), members_);
    driver.advanceClock(2.1);
    tapInRow("成员2", "加为好友");
    EXPECT_THAT(driver.snapshot(), ShowsText("该成员没有聊天账号"));
    EXPECT_EQ(alertMessage(), "");
    EXPECT_EQ(ImClient::instance()->userService()->callLog().calls().size(), friendRequests);
    driver.advanceClock(2.1);

    tapInRow("成员1", "跟TA聊天");
    waitForIdle();
    const auto chat = topScreen<KOVASessionViewController>(navigation_);
    ASSERT_NE(chat, nullptr);
    // The chat is opened with the member's messaging account as a one-to-one session, not with the
    // member's name or number.
    EXPECT_EQ(chat->session(), ImSession::make("im1", ImSessionType::P2P));
}

}  // namespace
}  // namespace parlivo::testing
