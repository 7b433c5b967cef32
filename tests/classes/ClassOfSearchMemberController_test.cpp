/*
 * Drives the class member search screen through its text field, buttons and pull-up gesture,
 * against a fake server that answers the member endpoint. SetUp signs a teacher in, stores class 4
 * in the shared class tab bar and then pushes the screen over a plain one. The tests read back the
 * requests that the server recorded, the texts on screen and the call log of the messaging user
 * service. Returned member names join the query and a running number, so 张-20 tells which search
 * and which page a row came from.
 */
#include "classes/ClassOfSearchMemberController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "classes/ClassTabBarController.h"
#include "fixtures/replies/ClassReplies.h"
#include "fixtures/replies/MemberReplies.h"
#include "messaging/session/KOVASessionViewController.h"
#include "platform/im/ImClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingAccounts.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::Not;

constexpr const char* kMembers = endpoint::kClassMembers;

class ClassOfSearchMemberControllerTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ClassReplies::signIn(1001, ClassReplies::kTeacherRole);
        // This id is what the first test expects as classId in its search requests, so the class
        // is stored before the screen exists.
        ClassTabBarController::sharedClassTabBar()->setModelOfClass(
            ModelClass::fromDictionary(ClassReplies::classObject(4, "一班")));
        serveMatches();
        // The plain root gives the tests that leave the search screen something to pop back to.
        navigation_ = showInNavigation(std::make_shared<BaseViewController>());
        screen_ = std::make_shared<ClassOfSearchMemberController>();
        navigation_->pushViewController_animated(screen_, false);
        waitForIdle();
    }
    // 25 matches of whatever is asked, named after the query and the page.
    void serveMatches() {
        server.on("POST", apiPath(kMembers), [](const ReceivedRequest& request) {
            const int page = std::stoi(request.formValue("page").value_or("1"));
            // The name wins over the student number, and a request with neither is answered with
            // members called 全部-1, 全部-2 and so on.
            const std::string query =
                request.formValue("name").value_or(request.formValue("studentNo").value_or("全部"));
            Value records = Value::array();
            // Page 1 gives members 1 to 10, page 2 gives 11 to 20 and page 3 gives 21 to 25. Page
            // 4 would start at 31, past the cap of 25, so the loop doesn't run and the records
            // stay empty while the total is still 25.
            for (int n = (page - 1) * 10 + 1; n <= std::min(page * 10, 25); ++n) {
                // Member 2 gets an empty messaging id and the others get im1, im3 and so on. The
                // test about members without a messaging account depends on that one row.
                records.push_back(MemberReplies::memberObject(n, n == 2 ? "" : "im" + std::to_string(n),
                                                              query + "-" + std::to_string(n)));
            }
            return Reply::envelope(true, {{"records", records}, {"total", 25}});
        });
    }
    // Types the text in place of the field's.
    void typeQuery(const std::string& text) {
        // The tap gives the field the focus, which clearing and typing then act on. Nothing is
        // sent here, so a test can leave a text typed but not searched.
        driver.tap(screen_->txtF_search());
        driver.clearText();
        driver.type(text);
    }
    void search(const std::string& text) {
        typeQuery(text);
        driver.tap("搜索");
        waitForIdle();
    }
    // A button of the row of the member of that name.
    void tapInRow(const std::string& name, const std::string& button) {
        // The rows share their button titles, so a title alone would not say which row is meant.
        // The search starts at the name's label and looks through the views beside it, which
        // requires the buttons to be direct children of the same superview.
        for (const auto& view : driver.find(name)->superview()->subviews()) {
            const auto found = std::dynamic_pointer_cast<ui::Button>(view);
            if (found && found->currentTitle() == button) {
                driver.tap(found);
                return;
            }
        }
        // FAIL ends this helper but not the test that called it, so the checks after a missing
        // button still run.
        FAIL() << "no " << button << " in the row of " << name;
    }
    // Holds the member requests of the whole test so far, which is why tests that search more than
    // once compare with an earlier count or look at the last entry.
    std::vector<ReceivedRequest> sent() const { return server.requestsTo(apiPath(kMembers)); }

    std::shared_ptr<BaseNavigationController> navigation_;
    std::shared_ptr<ClassOfSearchMemberController> screen_;
};

TEST_F(ClassOfSearchMemberControllerTest, DigitsSearchByStudentNumberAndAnythingElseByName) {
    EXPECT_TRUE(sent().empty());  // nothing before the first search
    // An empty optional means that the form field must be absent, which differs from a field sent
    // with an empty value.
    struct Case {
        std::string typed;
        std::optional<std::string> name, studentNo;
    };
    // Spaces around the digits are trimmed, so " 123 " goes out as student number 123. One letter
    // among the digits, or full-width digits, makes it a name search. The typed word null sends
    // neither field.
    const Case cases[] = {
        {" 123 ", std::nullopt, "123"},       {"12a", "12a", std::nullopt},
        {"张三", "张三", std::nullopt},       {"１２３", "１２３", std::nullopt},
        {"null", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        search(c.typed);
        const auto request = sent().back();
        EXPECT_EQ(request.formValue("classId"), "4");
        EXPECT_EQ(request.formValue("orderBy"), "1");
        EXPECT_EQ(request.formValue("page"), "1");
        EXPECT_EQ(request.formValue("name"), c.name);
        EXPECT_EQ(request.formValue("studentNo"), c.studentNo);
        EXPECT_FALSE(request.formValue("loginName"));
    }
    // Spaces alone count as an empty query, so the number of requests must stay what it was before
    // the search.
    const auto before = sent().size();
    search("   ");
    EXPECT_THAT(driver.snapshot(), ShowsText("搜索条件不能为空！"));
    EXPECT_EQ(sent().size(), before);
}

TEST_F(ClassOfSearchMemberControllerTest, APullUpPagesTheShownMatchesNotANewlyTypedText) {
    search("张");
    EXPECT_THAT(driver.snapshot(), ShowsText("成员总数：25人"));
    typeQuery("李");  // typed, not searched
    pullUp(screen_->view_searchMember()->tableV_Member());
    waitForIdle();
    const auto request = sent().back();
    EXPECT_EQ(request.formValue("page"), "2");
    EXPECT_EQ(request.formValue("name"), "张");
    // Page 2 is appended to the ten members of page 1, so the last entry is number 20, still named
    // after 张.
    EXPECT_EQ(screen_->view_searchMember()->dataSources().back()->name(), "张-20");
}

TEST_F(ClassOfSearchMemberControllerTest, ARefusedOrLostPageShowsNothingKeepsTheMatchesAndIsAskedForAgain) {
    const std::pair<const char*, Reply> failures[] = {
        {"refused", Reply::envelope(false, "请稍后再试")},
        {"refused without a message", ClassReplies::refusalWithoutMessage()},
        {"no answer", Reply::withStatus(500)},
    };
    for (const auto& [name, reply] : failures) {
        SCOPED_TRACE(name);
        // Puts the good replies back and searches again, so each failure meets a list that holds
        // page 1.
        serveMatches();
        search("张");
        // Counted after the search, so that the page check below sees the two pull-ups and not the
        // request for page 1.
        const auto before = sent().size();
        server.on("POST", apiPath(kMembers), reply);
        pullUp(screen_->view_searchMember()->tableV_Member());
        waitForIdle();
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("请稍后再试")));
        EXPECT_FALSE(driver.existsKind("Hud"));
        // The ten members of page 1 stay in place when page 2 fails.
        EXPECT_EQ(screen_->view_searchMember()->dataSources().size(), 10u);

        serveMatches();
        pullUp(screen_->view_searchMember()->tableV_Member());
        waitForIdle();
        // The failed pull-up must not move the page number on. If it did, the second one would ask
        // for page 3 and members 11 to 20 would be left out.
        EXPECT_EQ(pagesAsked(kMembers, before), (std::vector<std::string>{"2", "2"}));
        EXPECT_EQ(screen_->view_searchMember()->dataSources().back()->name(), "张-20");
    }
}

TEST_F(ClassOfSearchMemberControllerTest, ATouchOnTheBackgroundHidesTheKeyboardAndSearchesNothing) {
    typeQuery("张");
    ASSERT_TRUE(screen_->txtF_search()->isFirstResponder());
    driver.tapAt(screen_->view(), {160, 300});
    EXPECT_FALSE(screen_->txtF_search()->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    EXPECT_EQ(screen_->txtF_search()->text(), "张");
    EXPECT_TRUE(sent().empty());
}

TEST_F(ClassOfSearchMemberControllerTest, TheSearchFieldShowsOnlyOverThisScreen) {
    // The field sits in the navigation bar, which the screens of the stack share. It has to be
    // taken out when this screen goes, or it would stay above the next one.
    EXPECT_EQ(screen_->txtF_search()->superview(), navigation_->navigationBar());
    navigation_->popViewControllerAnimated(false);
    waitForIdle();
    EXPECT_EQ(screen_->txtF_search()->superview(), nullptr);
}

TEST_F(ClassOfSearchMemberControllerTest, AFriendRequestAsksForAMessageAndSaysHowItWent) {
    ASSERT_TRUE(testing::signInMessagingAccount("teacher"));
    const auto users = ImClient::instance()->userService();
    // Makes member 1 a friend, while members 3 and 4 are not, so the same button takes both paths
    // below.
    users->setMyFriends({{"im1"}});
    search("张");
    tapInRow("张-1", "加为好友");  // a friend already
    EXPECT_THAT(driver.snapshot(), ShowsText("你们已经是好友关系了"));
    // An empty alert message stands for no prompt: for a friend the flow ends with the toast.
    EXPECT_EQ(alertMessage(), "");
    driver.advanceClock(2.1);

    tapInRow("张-3", "加为好友");
    EXPECT_EQ(alertMessage(), "输入验证信息");
    driver.type("我是王老师");
    driver.pressAlertButton("确定");
    waitForIdle();
    // The request carries the row's messaging id and the text typed into the prompt.
    EXPECT_EQ(users->callLog().calls().back(), "ImUserService.requestFriend(im3, 2, 我是王老师)");
    EXPECT_THAT(driver.snapshot(), ShowsText("请求成功"));
    driver.advanceClock(2.1);

    users->setRequestError(ImError{kImErrorNotConnected, "offline"});
    tapInRow("张-4", "加为好友");
    driver.pressAlertButton("确定");
    waitForIdle();
    // Nothing was typed this time, and the request still goes out with an empty message. The
    // failure comes from the error set above.
    EXPECT_EQ(users->callLog().calls().back(), "ImUserService.requestFriend(im4, 2, )");
    EXPECT_THAT(driver.snapshot(), ShowsText("请求失败"));
}

TEST_F(ClassOfSearchMemberControllerTest, AnAnswerAfterTheUserLeftShowsNoToastAndLeavesNoHud) {
    const auto users = ImClient::instance()->userService();
    search("张");
    // Keeps the answer back, so that the screen can be left while the request is still pending.
    users->holdCompletions();
    tapInRow("张-3", "加为好友");
    driver.pressAlertButton("确定");
    EXPECT_TRUE(ActivityHud::isVisible());
    // The fixture still holds the popped screen, so the late answer finds a living object that is
    // no longer shown. Being alive is therefore not enough reason to show a toast.
    navigation_->popViewControllerAnimated(false);
    waitForIdle();
    users->releaseCompletions();
    waitForIdle();
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("请求成功")));
}

TEST_F(ClassOfSearchMemberControllerTest, AMemberWithoutAMessagingAccountGetsNoChatAndNoRequest) {
    search("张");
    // The count is compared after both buttons were tapped, which shows that neither of them
    // reached the user service.
    const auto requestsBefore = ImClient::instance()->userService()->callLog().calls().size();
    tapInRow("张-2", "跟TA聊天");  // no messaging account
    EXPECT_THAT(driver.snapshot(), ShowsText("该成员没有聊天账号"));
    EXPECT_EQ(navigation_->topViewController(), screen_);
    driver.advanceClock(2.1);
    tapInRow("张-2", "加为好友");
    EXPECT_THAT(driver.snapshot(), ShowsText("该成员没有聊天账号"));
    EXPECT_EQ(alertMessage(), "");
    EXPECT_EQ(ImClient::instance()->userService()->callLog().calls().size(), requestsBefore);
    driver.advanceClock(2.1);

    // A member with a messaging id does get a chat, so the refusals above come from the empty id
    // and not from the button.
    tapInRow("张-1", "跟TA聊天");
    waitForIdle();
    const auto chat = topScreen<KOVASessionViewController>(navigation_);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->session(), ImSession::make("im1", ImSessionType::P2P));
}

}  // namespace
}  // namespace parlivo::testing
