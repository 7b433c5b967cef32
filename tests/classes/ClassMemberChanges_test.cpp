#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/ClassOfAddMemberController.h"
#include "classes/ClassOfEditMemberController.h"
#include "platform/ui/Screen.h"
#include "tests/support/screens/MemberScreenTest.h"

// What adding and removing members have in common: a refusal that carries no message changes
// nothing, and a second confirmation while one is on its way sends nothing.
namespace parlivo::testing {
namespace {

using ::testing::Not;

class ClassMemberChangesTest : public MemberScreenTest {
  protected:
    // One way of changing the class's members, from the members screen's menu.
    struct Change {
        std::string name;
        std::string path;
        std::string menuRow;
        std::string button;          // the screen's button that sends, after a confirmation
        std::function<void()> pick;  // picks the members to change on the opened screen
        std::vector<int> picked;     // the rows it picks
        std::string successTip;
    };

    std::vector<Change> changes() {
        return {
            {"adding",
             endpoint::kAddMembers,
             "添加成员",
             "确定",
             [this] {
                 searchUsers("张");
                 tapRowShowing("张-1");
                 tapRowShowing("张-2");
             },
             {0, 1},
             "添加成员成功"},
            {"removing",
             endpoint::kRemoveMembers,
             "编辑成员",
             "删除",
             [this] {
                 tapRowShowing("成员1");
                 tapRowShowing("成员2");
             },
             {0, 1},
             "删除成员成功"},
        };
    }
    void SetUp() override {
        MemberScreenTest::SetUp();
        serveMembers(10);
        server.on("POST", apiPath(endpoint::kSchoolUsers), MemberReplies::usersFound(25));
    }
    // Opens the change's screen from a freshly shown members screen and picks its members.
    std::shared_ptr<ui::ViewController> openAndPick(const Change& change) {
        openMembers();
        chooseFromAddMenu(change.menuRow);
        change.pick();
        return top();
    }
    void send(const Change& change) {
        driver.tap(change.button);
        driver.pressAlertButton("确定");
    }
    // The picked rows of the screen's list.
    static std::vector<int> pickedOn(const std::shared_ptr<ui::ViewController>& screen) {
        if (const auto adding = std::dynamic_pointer_cast<ClassOfAddMemberController>(screen)) {
            return selectedRows(*adding->view_addMember()->tableV_User());
        }
        const auto editing = std::dynamic_pointer_cast<ClassOfEditMemberController>(screen);
        return editing ? selectedRows(*editing->tableV_member()) : std::vector<int>{};
    }
};

TEST_F(ClassMemberChangesTest, ARefusalWithoutAMessageShowsAFailureAndChangesNothing) {
    for (const auto& change : changes()) {
        SCOPED_TRACE(change.name);
        server.on("POST", apiPath(change.path), ClassReplies::refusalWithoutMessage());
        const auto screen = openAndPick(change);
        const auto pagesBefore = sentTo(endpoint::kClassMembers).size();
        send(change);
        waitForIdle();
        EXPECT_THAT(driver.snapshot(), ShowsText("操作失败"));
        EXPECT_THAT(driver.snapshot(), Not(ShowsText(change.successTip)));
        EXPECT_EQ(top(), screen);
        EXPECT_EQ(pickedOn(screen), change.picked);
        EXPECT_EQ(sentSince(endpoint::kClassMembers, pagesBefore).size(), 0u);
        driver.advanceClock(2.1);
    }
}

TEST_F(ClassMemberChangesTest, ASecondConfirmationWhileTheFirstIsOnItsWaySendsNothing) {
    for (const auto& change : changes()) {
        SCOPED_TRACE(change.name);
        ReplyGate gate;
        server.on("POST", apiPath(change.path), gate.hold(Reply::envelope(true, nullptr)));
        openAndPick(change);
        const auto before = sentTo(change.path).size();
        send(change);
        driver.tap(change.button);  // again, before the reply
        EXPECT_EQ(alertMessage(), "");
        gate.open();
        waitForIdle();
        EXPECT_EQ(sentTo(change.path).size(), before + 1);
        EXPECT_THAT(driver.snapshot(), ShowsText(change.successTip));
        driver.advanceClock(2.1);
    }
}

// After a cancelled confirmation the action works again.
TEST_F(ClassMemberChangesTest, ACancelledConfirmationLeavesTheActionAvailable) {
    for (const auto& change : changes()) {
        SCOPED_TRACE(change.name);
        server.on("POST", apiPath(change.path), Reply::envelope(true, nullptr));
        openAndPick(change);
        const auto before = sentTo(change.path).size();
        driver.tap(change.button);
        driver.pressAlertButton("取消");
        waitForIdle();
        EXPECT_EQ(sentTo(change.path).size(), before);
        send(change);
        waitForIdle();
        EXPECT_EQ(sentTo(change.path).size(), before + 1);
        driver.advanceClock(2.1);
    }
}

// The whole round on each device: the members, three added, two removed, with the edit
// screen's bottom bar laid out for the device.
TEST_F(ClassMemberChangesTest, ATeacherAddsAndRemovesMembersOnPhoneAndTablet) {
    server.on("POST", apiPath(endpoint::kAddMembers), Reply::envelope(true, nullptr));
    server.on("POST", apiPath(endpoint::kRemoveMembers), Reply::envelope(true, nullptr));
    for (const auto profile : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        useDevice(profile);
        const bool tablet = profile == ui::DeviceProfile::Tablet;
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        openMembers();
        EXPECT_THAT(driver.snapshot(), ShowsText("成员总数：10人"));

        chooseFromAddMenu("添加成员");
        searchUsers("张");
        for (const char* name : {"张-1", "张-2", "张-3"}) {
            tapRowShowing(name);
        }
        send(changes()[0]);
        waitForIdle();
        EXPECT_EQ(sentTo(endpoint::kAddMembers).back().formValue("addUserIds"),
                  "[\n  101,\n  102,\n  103\n]");
        EXPECT_EQ(top(), members_);
        driver.advanceClock(2.1);

        chooseFromAddMenu("编辑成员");
        const auto editing = topScreen<ClassOfEditMemberController>(navigation_);
        ASSERT_NE(editing, nullptr);
        const double width = ui::Screen::mainScreen().bounds().size.width;
        EXPECT_DOUBLE_EQ(editing->btn_delete()->frame().origin.x, width - (tablet ? 220 : 90));
        EXPECT_DOUBLE_EQ(editing->btn_allSelect()->frame().size.width, tablet ? 160 : 60);
        tapRowShowing("成员1");
        tapRowShowing("成员3");
        send(changes()[1]);
        waitForIdle();
        EXPECT_EQ(sentTo(endpoint::kRemoveMembers).back().formValue("removeUserIds"), "[\n  1,\n  3\n]");
        EXPECT_THAT(driver.snapshot(), ShowsText("删除成员成功"));
        driver.advanceClock(2.1);
    }
}

}  // namespace
}  // namespace parlivo::testing
