/*
 * Drives the class details screen against a scripted server as teacher, student and parent, once
 * with a phone profile and once with a tablet one. A test sets the reply to the details request
 * and then opens the class, which is shown from the object it was opened with until a usable reply
 * takes its place. Rows, header and alerts are read through the driver, and sent forms through the
 * server's record of requests. Replies have to be in place before the class opens, and each
 * looping test ends a pass with the tab bar closed, by hand or by leaving the class.
 */
#include "classes/ClassOfDetailController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/views/CellOfClassHeader.h"
#include "fixtures/replies/ClassReplies.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "tests/support/screens/ClassDetailsTest.h"

namespace parlivo::testing {
namespace {

using ::testing::HasSubstr;

class ClassOfDetailControllerTest : public ClassDetailsTest {
  protected:
    void SetUp() override {
        ClassDetailsTest::SetUp();
        serveDetails(Reply::envelope(true, ClassReplies::classObject(kOpenedClassId, "四年级(1)班")));
    }

    // Takes a ready reply or a responder such as the one a ReplyGate returns. The tests rely on a
    // later call replacing the answer that SetUp installed.
    template <class ReplyOrResponder>
    void serveDetails(ReplyOrResponder reply) {
        server.on("POST", apiPath(endpoint::kClassDetails), std::move(reply));
    }
    // The value that a details row shows beside its title.
    std::string rowValue(const std::string& title) {
        // The driver finds the view that shows the title, which may lie inside the row, so the
        // loop climbs the superviews until it meets the table cell. Without a cell above it the
        // result is an empty string.
        auto view = driver.scrollTo(title);
        while (view && !std::dynamic_pointer_cast<ui::TableViewCell>(view)) {
            view = view->superview();
        }
        return view ? std::static_pointer_cast<ui::TableViewCell>(view)->detailTextLabel()->text() : "";
    }
    std::shared_ptr<CellOfClassHeader> header() { return driver.findByKind<CellOfClassHeader>(); }
    void tapShare() { driver.tap(details_->navigationItem()->rightBarButtonItem()->customView()); }
    // The leaving request of the role's last row: "确定" pressed in its confirmation.
    void confirmLast(const std::string& row) {
        tapRow(row);
        pressAlertButton("确定");
        waitForIdle();
    }
};

TEST_P(ClassOfDetailControllerTest, ATeacherSeesTheClassNumberAndTeacherActionsOthersThreeSections) {
    struct Case {
        std::int32_t role;
        int sections;
        std::vector<std::pair<std::string, std::string>> rows;
        std::vector<std::string> actions;
    };
    const std::vector<std::pair<std::string, std::string>> common = {
        {"老师", "王老师"}, {"学校", "实验小学"}, {"学员数量", "32人"}};
    const Case cases[] = {
        {ClassReplies::kTeacherRole, 4, {{"班级编码", "C42"}}, {"编辑班级", "解散班级"}},
        {ClassReplies::kStudentRole, 3, {}, {"退出班级"}},
        {ClassReplies::kParentRole, 3, {}, {"退出班级"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        open(c.role);
        EXPECT_EQ(details_->view_detailInfo()->tableV()->numberOfSections(), c.sections);
        EXPECT_EQ(header()->lal_className()->text(), "四年级(1)班");
        // The header height follows the test parameter: 220 on a tablet, 120 on a phone.
        EXPECT_EQ(header()->frame().size.height, GetParam() == ui::DeviceProfile::Tablet ? 220 : 120);
        auto rows = common;
        rows.insert(rows.end(), c.rows.begin(), c.rows.end());
        for (const auto& [title, value] : rows) {
            EXPECT_EQ(rowValue(title), value) << title;
        }
        // Cases without extra rows belong to the student and the parent, and for them the class
        // number must be absent. The driver reports a title it cannot find by throwing
        // DriverError.
        if (c.rows.empty()) {
            EXPECT_THROW(driver.scrollTo("班级编码"), ui::DriverError);
        }
        for (const auto& action : c.actions) {
            EXPECT_TRUE(driver.scrollTo(action)) << action;
        }
        closeTabBar();
    }
}

TEST_P(ClassOfDetailControllerTest, EmptyFieldsShowTheBareTeacherWordAndZeroMembers) {
    auto sparse = ClassReplies::classObject(kOpenedClassId, "四年级(1)班");
    // The four-letter text "null" and a school of two spaces both count as empty here. The teacher
    // row then shows the bare word "老师", where a name such as "赵" would read "赵老师".
    sparse["teacherName"] = "null";
    sparse["schoolName"] = "  ";
    sparse["coverUrl"] = "";
    // A missing member count does not make the reply unusable, unlike a missing classNo in the
    // next test: the row reads "0人" and not the "32人" of the opened class.
    sparse.erase("studentNum");
    serveDetails(Reply::envelope(true, sparse));
    open(ClassReplies::kTeacherRole);
    EXPECT_EQ(rowValue("老师"), "老师");
    EXPECT_EQ(rowValue("学校"), "");
    EXPECT_EQ(rowValue("学员数量"), "0人");
    EXPECT_EQ(header()->imgv_classCover()->image()->name(), "default_fengmian.png");
}

// Only a class built from the reply replaces the opened one: a message, a reply lacking a
// field or no answer leave it shown, silently, and leaving still names the class.
TEST_P(ClassOfDetailControllerTest, AnAnswerWithoutAClassKeepsTheOpenedOne) {
    auto lacking = ClassReplies::classObject(kOpenedClassId, "四年级(1)班");
    // Marks the incomplete reply. Had it been used, the teacher row would read "赵老师", so "王老师"
    // further down proves that the opened class was kept.
    lacking["teacherName"] = "赵";
    lacking.erase("classNo");
    struct Case {
        const char* name;
        Reply reply;
    };
    const Case cases[] = {
        {"message", Reply::envelope(false, "班级不存在")},
        {"refusal without a message", ClassReplies::refusalWithoutMessage()},
        {"class lacking a field", Reply::envelope(true, lacking)},
        {"transport failure", Reply::withStatus(500)},
    };
    // Leaving is refused in each pass, because an accepted leaving would close the tab bar that
    // the end of the loop closes itself.
    server.on("POST", apiPath(endpoint::kRemoveMembers), ClassReplies::refusalWithoutMessage());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveDetails(c.reply);
        open(ClassReplies::kStudentRole);
        // Checked before leaving is tried, since the refused leaving brings up a tip of its own.
        EXPECT_FALSE(driver.existsKind("Hud"));
        EXPECT_EQ(rowValue("老师"), "王老师");
        EXPECT_EQ(rowValue("学员数量"), "32人");
        confirmLast("退出班级");
        const auto sent = server.lastRequest(apiPath(endpoint::kRemoveMembers));
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->formValue("classId"), "42");
        // The next pass expects no Hud after opening, so the clock first moves past the tip of the
        // refused leaving.
        driver.advanceClock(2.1);
        closeTabBar();
    }
}

TEST_P(ClassOfDetailControllerTest, LeavingOrDissolvingAsksFirstThenClosesTheWholeTabBar) {
    struct Case {
        std::int32_t role;
        std::string row, question, path, tip;
    };
    const Case cases[] = {
        {ClassReplies::kStudentRole, "退出班级", "确定要退出该班级？", endpoint::kRemoveMembers,
         "退出班级成功"},
        {ClassReplies::kTeacherRole, "解散班级", "确定要解散该班级？", endpoint::kRemoveClass,
         "解散班级成功"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        server.on("POST", apiPath(c.path), Reply::envelope(true, nullptr));
        open(c.role);
        tapRow(c.row);
        EXPECT_EQ(alertMessage(), c.question);
        EXPECT_EQ(alertButtons(), (std::vector<std::string>{"取消", "确定"}));
        pressAlertButton("取消");
        waitForIdle();
        // The server keeps the requests of earlier passes, but the two cases use different paths,
        // so each count starts at 0 and becomes 1 after "确定".
        EXPECT_EQ(requestsTo(c.path.c_str()), 0u);
        EXPECT_TRUE(tabBarShown());

        confirmLast(c.row);
        ASSERT_EQ(requestsTo(c.path.c_str()), 1u);
        const auto sent = *server.lastRequest(apiPath(c.path));
        EXPECT_EQ(sent.formValue("classId"), "42");
        EXPECT_EQ(sent.formValue("userId"), "1001");
        // The tip has to outlive the class: it is still on screen when the tab bar has already
        // gone.
        EXPECT_THAT(driver.snapshot(), ShowsText(c.tip));
        EXPECT_FALSE(tabBarShown());
        driver.advanceClock(2.1);
    }
    // A student leaves through the same endpoint that removes members, naming himself in the list
    // of removed ids. The later dissolving went to another path, so the last request here is still
    // the student's. An absent field turns into an empty text and fails the match.
    const auto removed = server.lastRequest(apiPath(endpoint::kRemoveMembers));
    ASSERT_TRUE(removed);
    EXPECT_THAT(removed->formValue("removeUserIds").value_or(""), HasSubstr("1001"));
}

TEST_P(ClassOfDetailControllerTest, TheInvitationKeepsTheTextOfTheFirstTap) {
    auto renamed = ClassReplies::classObject(kOpenedClassId, "四年级(1)班");
    renamed["teacherName"] = "赵";
    renamed["classNo"] = "C99";
    ReplyGate gate;
    // The gate holds back the renamed class, so the first tap on share happens while the opened
    // class is still shown.
    serveDetails(gate.hold(Reply::envelope(true, renamed)));
    present(ClassReplies::kStudentRole, ClassReplies::classObject(kOpenedClassId, "四年级(1)班"));
    tapShare();
    const auto popUp = details_->sharePopView();
    ASSERT_TRUE(popUp);
    const std::optional<std::string> invitation("王老师邀请您加入班级，班号为C42");
    EXPECT_EQ(popUp->shareContent(), invitation);
    popUp->dismissPopView();

    gate.open();
    waitForIdle();
    // The reply has arrived and the row follows it, yet the second tap brings back the same pop-up
    // with the text built from "王老师" and "C42".
    EXPECT_EQ(rowValue("老师"), "赵老师");
    tapShare();
    EXPECT_EQ(details_->sharePopView(), popUp);
    EXPECT_EQ(popUp->shareContent(), invitation);
}

// Runs each test of the suite twice, with GetParam() giving the device profile.
INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, ClassOfDetailControllerTest,
                         ::testing::Values(ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet));

}  // namespace
}  // namespace parlivo::testing
