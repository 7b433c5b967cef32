/*
 * Tests the screen that confirms joining a class. Before it sends anything it checks the login,
 * the class and the name in that order. A successful reply puts a typed name into the signed-in
 * user and leaves the screen, while a failed one shows a tip and stays. The fixture places the
 * screen third in a navigation stack, so a return to the class list can be told from a single step
 * back, and the tests set up the login before they open it.
 */
#include "classes/JoinDetailClassController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/ClassController.h"
#include "fixtures/replies/ClassReplies.h"
#include "foundation/ConfigGlobal.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::Not;

// The join request is expected to carry this id as text in both of its user fields.
constexpr std::int32_t kJoiningUserId = 1001;

class JoinDetailClassControllerTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Joining succeeds unless a test registers another reply for the same path.
        server.on("POST", apiPath(endpoint::kJoinClass), Reply::envelope(true, nullptr));
    }

    // The class list, a screen between (the join-by-number screen) and the confirmation.
    std::shared_ptr<JoinDetailClassController> open(std::shared_ptr<ModelClass> joined,
                                                    bool fromTheClassList = true) {
        // Declared as the base type so that either root can be put in it. The plain one leaves no
        // class list for the screen to return to.
        std::shared_ptr<ui::ViewController> root = std::make_shared<BaseViewController>();
        if (fromTheClassList) {
            root = std::make_shared<ClassController>();
        }
        navigation_ = showInNavigation(root);
        navigation_->pushViewController_animated(std::make_shared<BaseViewController>(), false);
        auto screen = std::make_shared<JoinDetailClassController>();
        // The class is handed over before the push, so the screen has it when it first appears.
        screen->setJoinedClass(std::move(joined));
        navigation_->pushViewController_animated(screen, false);
        waitForIdle();
        return screen;
    }
    static std::shared_ptr<ModelClass> aClass(int classId = 12) {
        return ModelClass::fromDictionary(ClassReplies::classObject(classId, "三年级(2)班"));
    }
    void join() {
        driver.tap("加入");
        waitForIdle();
    }
    // Works only while the account has no usable name, because the row with the real name is left
    // out for a named user.
    void typeName(const std::string& name) {
        driver.tap("真实姓名");
        waitForIdle();
        driver.typeInto("请输入姓名", name);
        driver.tap("确定");
        waitForIdle();
    }
    // Counts the joins of the whole test, so a test with several cases sees their sum.
    std::size_t joins() const { return requestsTo(endpoint::kJoinClass); }

    std::shared_ptr<BaseNavigationController> navigation_;
};

TEST_F(JoinDetailClassControllerTest, TheClassStartsBelowTheBarOverWhichTheTableLies) {
    ClassReplies::signIn(kJoiningUserId, ClassReplies::kStudentRole, "李雷");
    const auto screen = open(aClass());
    const auto table = screen->tableV_joinClass();
    EXPECT_EQ(table->convertRect_toView(table->bounds(), nullptr).minY(), 0);
    const auto header = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(header);
    // The table's top is at 0 and its first row at 64, both measured with the same null target.
    // The table thus reaches under the bar while its content starts below it.
    EXPECT_NEAR(header->convertRect_toView(header->bounds(), nullptr).minY(), 64, 0.01);
}

TEST_F(JoinDetailClassControllerTest, TheChecksRunInOrderAndStopBeforeAnyRequest) {
    struct Case {
        const char* name;
        bool signedIn;
        std::shared_ptr<ModelClass> joined;
        std::string fullName;
        std::string typed;  // "" types nothing
        std::string tip;
    };
    // The first two cases break more than one rule at a time, so the tip shows which check comes
    // first: login before class, class before name. Names made of spaces count as missing, whether
    // typed or taken from the account.
    const Case cases[] = {
        {"signed out, no class either", false, nullptr, "", "", "您还未登录，请先登录"},
        {"no class, no name either", true, nullptr, "", "", "未获取到班级信息，请返回重试"},
        {"class id 0", true, aClass(0), "李雷", "", "未获取到班级信息，请返回重试"},
        {"no name", true, aClass(), "", "", "加入班级失败，请完善下姓名信息！"},
        {"a typed name of spaces", true, aClass(), "", "   ", "加入班级失败，请完善下姓名信息！"},
        {"an account name of spaces", true, aClass(), "  ", "", "加入班级失败，请完善下姓名信息！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.signedIn) {
            ClassReplies::signIn(kJoiningUserId, ClassReplies::kStudentRole, c.fullName);
        } else {
            ConfigGlobal::clearLoginInfo();
        }
        // Builds a new stack for each case, so a name typed in one can't help the next.
        open(c.joined);
        if (!c.typed.empty()) {
            typeName(c.typed);
        }
        join();
        EXPECT_THAT(driver.snapshot(), ShowsText(c.tip));
        // The count is never reset, so it proves at every step that no case so far has sent a
        // request.
        EXPECT_EQ(joins(), 0u);
        driver.advanceClock(2.1);
    }
}

TEST_F(JoinDetailClassControllerTest, ANamedUserJoinsAtOnceWithoutSendingAName) {
    ClassReplies::signIn(kJoiningUserId, ClassReplies::kStudentRole, "李雷");
    open(aClass());
    const auto shown = driver.snapshot();
    EXPECT_THAT(shown, ShowsTextsInOrder({"三年级(2)班", "老师", "王老师", "学校", "实验小学"}));
    EXPECT_THAT(shown, Not(ShowsText("真实姓名")));
    join();

    const auto sent = server.lastRequest(apiPath(endpoint::kJoinClass));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formValue("classId"), "12");
    EXPECT_EQ(sent->formValue("addUserId"), "1001");
    EXPECT_EQ(sent->formValue("userId"), "1001");
    // The field must be absent, not empty, because the account already has a name.
    EXPECT_FALSE(sent->formValue("studentName"));
    EXPECT_THAT(driver.snapshot(), ShowsText("加入班级成功"));
    // The screen returns past the one in between, straight to the class list at the root.
    EXPECT_NE(topScreen<ClassController>(navigation_), nullptr);
}

TEST_F(JoinDetailClassControllerTest, ATypedNameIsSentAndKeptInMemoryOnly) {
    ClassReplies::signIn(kJoiningUserId, ClassReplies::kStudentRole);
    // The stack is two plain screens and the confirmation, three in all, so a single step back
    // leaves the two that are checked at the end.
    open(aClass(), /*fromTheClassList=*/false);
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"真实姓名", "未设置"}));
    typeName("韩梅梅");
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"真实姓名", "韩梅梅"}));
    EXPECT_EQ(ConfigGlobal::loginUser()->userFullName(), "");  // not before the server accepts
    join();

    EXPECT_EQ(server.lastRequest(apiPath(endpoint::kJoinClass))->formValue("studentName"), "韩梅梅");
    EXPECT_EQ(ConfigGlobal::loginUser()->userFullName(), "韩梅梅");
    // Without the class list in the stack the screen goes one back.
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
}

TEST_F(JoinDetailClassControllerTest, ASecondTapBeforeTheReplySendsNoSecondJoin) {
    ClassReplies::signIn(kJoiningUserId, ClassReplies::kStudentRole, "李雷");
    ReplyGate gate;
    // Replaces the reply from SetUp with one that waits for the gate, which keeps the first join
    // pending during the second tap.
    server.on("POST", apiPath(endpoint::kJoinClass), gate.hold(Reply::envelope(true, nullptr)));
    open(aClass());
    // The plain tap is used instead of join(), which would wait for the screen to become idle
    // while the reply is still held.
    driver.tap("加入");
    driver.tap("加入");  // a double tap, the reply still on its way
    gate.open();
    waitForIdle();

    EXPECT_EQ(joins(), 1u);
    EXPECT_THAT(driver.snapshot(), ShowsText("加入班级成功"));
}

TEST_F(JoinDetailClassControllerTest, ARefusedOrFailedJoinShowsWhyAndChangesNothing) {
    ClassReplies::signIn(kJoiningUserId, ClassReplies::kStudentRole);
    struct Case {
        const char* name;
        Reply reply;
        std::string tip;
    };
    // A refusal shows the server's own message if there is one and a general text otherwise. A
    // failed transport has a text of its own.
    const Case cases[] = {
        {"message", Reply::envelope(false, "你已经在班级中"), "你已经在班级中"},
        {"refusal without a message", ClassReplies::refusalWithoutMessage(), "操作失败"},
        {"transport failure", Reply::withStatus(500), "服务器未知错误，加入班级失败"},
    };
    // Opened once for the three cases, so each failure must leave the screen usable, with the
    // typed name kept for the next attempt.
    const auto screen = open(aClass());
    typeName("韩梅梅");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", apiPath(endpoint::kJoinClass), c.reply);
        join();
        const auto shown = driver.snapshot();
        EXPECT_THAT(shown, ShowsText(c.tip));
        EXPECT_THAT(shown, Not(ShowsText("加入班级成功")));
        EXPECT_EQ(navigation_->topViewController(), screen);
        // The name reaches the account only when the server accepts the join, so after a failure
        // it is still empty.
        EXPECT_EQ(ConfigGlobal::loginUser()->userFullName(), "");
        driver.advanceClock(2.1);
    }
    // One request for each of the three cases: a failure must lift the block that stops a second
    // tap while a join is pending.
    EXPECT_EQ(joins(), 3u);
}

}  // namespace
}  // namespace parlivo::testing
