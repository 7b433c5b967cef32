/*
 * Drives the editing of a class from the teacher's details screen through to what the details show
 * after the save. SetUp prepares answers for the details, the school list and the save; a test
 * replaces the one it is about, opens the editor with edit() and taps "保存". The saved form is read
 * back from the server part by part, and the outcome from the details model, the header and the
 * screen on top. The last test also sends the details screen's own leaving and dissolving
 * requests, because a failed sending has to leave all three actions ready for another try.
 */
#include "classes/ClassOfEditController.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/views/CellOfClassHeader.h"
#include "fixtures/TinyMedia.h"
#include "fixtures/replies/ClassReplies.h"
#include "fixtures/replies/ProfileReplies.h"
#include "platform/core/FileIo.h"
#include "platform/ui/ImagePickerController.h"
#include "tests/support/screens/ClassDetailsTest.h"

namespace parlivo::testing {
namespace {

using ::testing::Not;

// A teacher edits the opened class from its details, and the details show what was saved.
class ClassOfEditControllerTest : public ClassDetailsTest {
  protected:
    void SetUp() override {
        ClassDetailsTest::SetUp();
        server.on("POST", apiPath(endpoint::kClassDetails),
                  Reply::envelope(true, ClassReplies::classObject(kOpenedClassId, "四年级(1)班")));
        // The ids count up from 7 in list order, so "一中" is 7 and "二中" is 8, the id that the
        // school test expects to be sent.
        server.on("GET", apiPath("school/getSchoolList.do"), ProfileReplies::schoolPage({"一中", "二中"}, 7));
        // By default the save succeeds with an empty object, which carries neither a cover address
        // nor a school name.
        serveSave(Reply::envelope(true, Value::object()));
    }

    template <class ReplyOrResponder>
    void serveSave(ReplyOrResponder reply) {
        server.on("POST", apiPath(endpoint::kEditClass), std::move(reply));
    }
    // Opens the class as a teacher and goes to its editing.
    std::shared_ptr<ClassOfEditController> edit(const Value& openedClass) {
        // Editing is reached as a user reaches it, through the details row. The waiting lets the
        // push finish before the top screen is read from the tab bar's details navigation.
        open(ClassReplies::kTeacherRole, openedClass);
        tapRow("编辑班级");
        waitForIdle();
        return topScreen<ClassOfEditController>(ClassTabBarController::sharedClassTabBar()->navDetail());
    }
    std::shared_ptr<ClassOfEditController> edit() {
        return edit(ClassReplies::classObject(kOpenedClassId, "四年级(1)班"));
    }
    std::shared_ptr<ui::ViewController> top() const {
        return ClassTabBarController::sharedClassTabBar()->navDetail()->topViewController();
    }
    void save() {
        driver.tap("保存");
        waitForIdle();
    }
    std::optional<ReceivedRequest> lastSave() const {
        return server.lastRequest(apiPath(endpoint::kEditClass));
    }
    std::shared_ptr<CellOfClassHeader> header() { return driver.findByKind<CellOfClassHeader>(); }
};

TEST_P(ClassOfEditControllerTest, ASaveAtOnceSendsTheNameAloneAndClearsACoverTheReplyLacks) {
    const auto editor = edit();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), "编辑班级");
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"学校", "实验小学", "班级", "四年级(1)班"}));
    // No school has been picked, which is why the form below has no schoolId part although the
    // screen shows the old school's name.
    EXPECT_FALSE(editor->selectSchool());

    save();
    const auto sent = lastSave();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->part("name")->content, "四年级(1)班");
    EXPECT_EQ(sent->part("classId")->content, "42");
    // For an absent part the lookup gives a null pointer, so untouched fields are checked as
    // missing and not as empty.
    EXPECT_EQ(sent->part("schoolId"), nullptr);
    EXPECT_EQ(sent->part("coverPic"), nullptr);
    EXPECT_THAT(driver.snapshot(), ShowsText("保存成功"));
    // A successful save closes the editor by itself; the test has not gone back.
    EXPECT_EQ(top(), details_);

    // No cover in the reply clears it; the empty school name keeps the old school.
    EXPECT_EQ(details_->modelOfClass()->coverUrl(), "");
    EXPECT_EQ(header()->imgv_classCover()->image()->name(), "default_fengmian.png");
    EXPECT_EQ(header()->lal_className()->text(), "四年级(1)班");
    EXPECT_EQ(details_->modelOfClass()->schoolName(), "实验小学");
}

TEST_P(ClassOfEditControllerTest, APickedCoverIsSentAndTheRepliedAddressShown) {
    const std::string photo = home() + "/cover.jpg";
    const Data jpeg = tinyJpeg(48, 36, 200, 30, 30);
    // The picker stands in for the photo library by handing out this file, so the file must exist
    // before the picker is used. The bytes are a small real JPEG.
    fileio::writeFileAtomically(photo, std::string(jpeg.begin(), jpeg.end()), 0600);
    ui::ImagePickerController::setPictureFile(photo);
    // The address in the reply is what the details must show afterwards, in place of the one the
    // class was opened with.
    serveSave(Reply::envelope(true, {{"coverUrl", "http://127.0.0.1/new42.jpg"}}));
    edit();
    driver.tap("选择封面");
    driver.pressAlertButton("从相册中选取");
    driver.tap("使用照片");
    waitForIdle();

    save();
    const auto sent = lastSave();
    ASSERT_TRUE(sent);
    ASSERT_NE(sent->part("coverPic"), nullptr);
    EXPECT_EQ(sent->part("coverPic")->contentType, "image/jpeg");
    // Picking a cover must not bring a school along: parts are sent for what was changed, next to
    // the name and the id.
    EXPECT_EQ(sent->part("schoolId"), nullptr);
    EXPECT_EQ(details_->modelOfClass()->coverUrl(), "http://127.0.0.1/new42.jpg");
    EXPECT_EQ(header()->classCover(), "http://127.0.0.1/new42.jpg");
}

TEST_P(ClassOfEditControllerTest, APickedSchoolIsSentByIdAndShownByName) {
    edit();
    driver.tap("学校");
    waitForIdle();
    driver.tap("二中");
    driver.pressAlertButton("确定");
    waitForIdle();

    save();
    const auto sent = lastSave();
    ASSERT_TRUE(sent);
    // The second school of a list that starts at id 7: 7 + 1 = 8.
    EXPECT_EQ(sent->part("schoolId")->content, "8");
    EXPECT_EQ(sent->part("name")->content, "四年级(1)班");
    EXPECT_EQ(top(), details_);
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"学校", "二中"}));
}

TEST_P(ClassOfEditControllerTest, AClassWithoutANameAsksForAChangeAndSendsNothing) {
    // The blank name is needed in both places: in the class that is opened and in the details
    // reply, which would otherwise bring the usual name back before editing starts.
    server.on("POST", apiPath(endpoint::kClassDetails),
              Reply::envelope(true, ClassReplies::classObject(kOpenedClassId, "  ")));
    const auto editor = edit(ClassReplies::classObject(kOpenedClassId, "  "));
    save();
    EXPECT_THAT(driver.snapshot(), ShowsText("您还没有修改，请修改后保存"));
    EXPECT_EQ(requestsTo(endpoint::kEditClass), 0u);
    // The editor stays open after the refusal, so the user can still type a name.
    EXPECT_EQ(top(), editor);
}

TEST_P(ClassOfEditControllerTest, TwoQuickTapsOnSaveSendOneUpdate) {
    // The gate keeps the first save unanswered while the second tap comes, which is the moment
    // when a second request could slip out.
    ReplyGate gate;
    serveSave(gate.hold(Reply::envelope(true, Value::object())));
    edit();
    driver.tap("保存");
    driver.tap("保存");
    gate.open();
    waitForIdle();
    EXPECT_EQ(requestsTo(endpoint::kEditClass), 1u);
    EXPECT_EQ(top(), details_);
}

TEST_P(ClassOfEditControllerTest, ASaveAnsweredAfterTheUserWentBackStillReachesTheDetails) {
    ReplyGate gate;
    serveSave(gate.hold(Reply::envelope(true, {{"coverUrl", "http://127.0.0.1/new42.jpg"}})));
    edit();
    driver.tap("保存");
    // Goes back while the save is still waiting for its answer, so the editor is no longer on top
    // when the reply comes.
    driver.tapId("back");
    EXPECT_EQ(top(), details_);
    gate.open();
    waitForIdle();
    // The late success must not close one more screen: the details stay on top and the tab bar
    // stays up, while the new cover still reaches the header.
    EXPECT_EQ(top(), details_);
    EXPECT_TRUE(tabBarShown());
    EXPECT_EQ(header()->classCover(), "http://127.0.0.1/new42.jpg");
}

// Every sending action of the details and editing, refused or unanswered: the tip, and the
// class, the tab bar and the editing left as they were, ready for another try.
TEST_P(ClassOfEditControllerTest, ARefusedOrFailedSendingChangesNothing) {
    // One sending action with the role that may do it. The failure tip belongs to the action
    // because it names what failed, while the tips for a refusal are the same for all three.
    struct Action {
        const char* name;
        std::int32_t role;
        const char* path;
        std::string failureTip;
        std::function<void()> perform;
    };
    const Action actions[] = {
        {"leave", ClassReplies::kStudentRole, endpoint::kRemoveMembers, "服务器未知错误，退出班级失败",
         [this] {
             tapRow("退出班级");
             pressAlertButton("确定");
             waitForIdle();
         }},
        {"dissolve", ClassReplies::kTeacherRole, endpoint::kRemoveClass, "服务器未知错误，解散班级失败",
         [this] {
             tapRow("解散班级");
             pressAlertButton("确定");
             waitForIdle();
         }},
        {"save", ClassReplies::kTeacherRole, endpoint::kEditClass, "服务器未知错误，修改班级失败",
         [this] { save(); }},
    };
    struct Outcome {
        const char* name;
        Reply reply;
        std::string tip;
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        // The paths are C strings, so one side becomes a std::string to compare the text and not
        // the pointers.
        const bool saving = std::string(action.path) == endpoint::kEditClass;
        open(action.role);
        // The editor is opened once, outside perform, so that the three outcomes are tried on the
        // same screen.
        if (saving) {
            tapRow("编辑班级");
        }
        const auto screen = top();
        const Outcome outcomes[] = {
            {"message", Reply::envelope(false, "没有权限"), "没有权限"},
            {"refusal without a message", ClassReplies::refusalWithoutMessage(), "操作失败"},
            {"transport failure", Reply::withStatus(500), action.failureTip},
        };
        // Each action has a path of its own, so its count starts at 0. Expecting exactly one more
        // request per outcome also shows that a failed try does not block the next one.
        std::size_t sent = 0;
        for (const auto& outcome : outcomes) {
            SCOPED_TRACE(outcome.name);
            server.on("POST", apiPath(action.path), outcome.reply);
            action.perform();
            EXPECT_EQ(requestsTo(action.path), ++sent);
            // Both text checks look at one snapshot, taken while the tip is up.
            const auto shown = driver.snapshot();
            EXPECT_THAT(shown, ShowsText(outcome.tip));
            EXPECT_THAT(shown, Not(ShowsTextContaining("成功")));
            EXPECT_TRUE(tabBarShown());
            EXPECT_EQ(top(), screen);
            EXPECT_EQ(details_->modelOfClass()->coverUrl(), "http://127.0.0.1/cover42.jpg");
            // Moves past this outcome's tip, so that the next snapshot shows the next tip alone.
            driver.advanceClock(2.1);
        }
        // A failed save leaves the editor open, so it is closed before the tab bar is.
        if (saving) {
            driver.tapId("back");
            waitForIdle();
        }
        closeTabBar();
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, ClassOfEditControllerTest,
                         ::testing::Values(ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet));

}  // namespace
}  // namespace parlivo::testing
