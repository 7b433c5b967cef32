/*
 * Drives KOVAUserUtil and the alert completion helper against the messaging client and a shown
 * screen. The friend test changes the client's user service through setMyFriends and
 * requestFriend, then reads the effect back through isMyFriend. Signing in has to come before the
 * list is set, and answers arrive on the main loop, so results are read after an eventually wait.
 * The alert test presses buttons by their titles and watches one shared list of indexes.
 */
#include "messaging/util/KOVAUserUtil.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "messaging/views/UIAlertViewKOVABlock.h"
#include "platform/im/ImClient.h"
#include "tests/support/messaging/MessagingAccounts.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using KOVAUserUtilTest = testing::ScreenTest;

TEST_F(KOVAUserUtilTest, AFriendIsFoundByAccountAndAnAcceptedAddMakesOne) {
    const auto users = ImClient::instance()->userService();
    users->setMyFriends({{"im-1"}});
    EXPECT_TRUE(users->myFriends().empty()) << "no account signed in: none kept";
    std::optional<ImError> signedOut;
    users->requestFriend({"im-1", ImUserOperationAdd, ""},
                         [&](const std::optional<ImError>& error) { signedOut = error; });
    ASSERT_TRUE(eventually([&] { return signedOut.has_value(); }));
    EXPECT_EQ(signedOut->code, kImErrorNotSignedIn) << "an add with no account is no success";

    ASSERT_TRUE(testing::signInMessagingAccount("teacher"));
    users->setMyFriends({{"im-1"}, {"im-2"}});
    EXPECT_TRUE(KOVAUserUtil::isMyFriend("im-2"));
    EXPECT_FALSE(KOVAUserUtil::isMyFriend("im-3"));
    EXPECT_FALSE(KOVAUserUtil::isMyFriend(""));

    // Answers are appended as they complete and read by position: 0 for im-3, 1 for im-4 and 2 for
    // im-5 further down.
    std::vector<std::optional<ImError>> answers;
    const auto answered = [&](const std::optional<ImError>& error) { answers.push_back(error); };
    users->requestFriend({"im-3", ImUserOperationRequest, "我是王老师"}, answered);
    users->requestFriend({"im-4", ImUserOperationAdd, ""}, answered);
    EXPECT_TRUE(answers.empty());  // completions come on the main loop, later
    ASSERT_TRUE(eventually([&] { return answers.size() == 2; }));
    EXPECT_FALSE(answers[0]);
    EXPECT_FALSE(KOVAUserUtil::isMyFriend("im-3"));  // a request waits for the other side
    EXPECT_TRUE(KOVAUserUtil::isMyFriend("im-4"));

    // Set after the two successes, so that im-5 is the add that is refused and must not enter the
    // friend list.
    users->setRequestError(ImError{kImErrorNotConnected, "offline"});
    users->requestFriend({"im-5", ImUserOperationAdd, ""}, answered);
    ASSERT_TRUE(eventually([&] { return answers.size() == 3; }));
    ASSERT_TRUE(answers[2]);
    EXPECT_FALSE(KOVAUserUtil::isMyFriend("im-5"));
}

TEST_F(KOVAUserUtilTest, GenderNumbersHaveTheirTexts) {
    // 3 and -1 lie just outside the known range 0 to 2 and give an empty text, not the 未知 of 0.
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "未知"}, {1, "男"}, {2, "女"}, {3, ""}, {-1, ""}};
    for (const auto& [gender, shown] : cases) {
        EXPECT_EQ(KOVAUserUtil::genderString(gender), shown) << gender;
    }
}

TEST_F(KOVAUserUtilTest, AnAlertsHandlerHearsThePressedButtonOnce) {
    show(std::make_shared<ui::ViewController>());
    std::vector<int> pressed;
    auto alert = ui::AlertView::create("", "输入验证信息", {}, std::nullopt, {"确定", "取消"});
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(alert, [&](int index) { pressed.push_back(index); });
    driver.pressAlertButton("取消");
    // Buttons count from 0 in the order given to create, so 取消 is 1.
    EXPECT_EQ(pressed, std::vector<int>{1});

    auto cleared = ui::AlertView::create("", "另一个", {}, std::nullopt, {"确定"});
    UIAlertViewKOVABlock::showAlertWithCompletionHandler(cleared,
                                                         [&](int index) { pressed.push_back(index); });
    // Cleared while the alert still shows: the press on 确定 would otherwise add a 0 to the list.
    UIAlertViewKOVABlock::clearActionBlock(*cleared);
    driver.pressAlertButton("确定");
    EXPECT_EQ(pressed, std::vector<int>{1});
}

}  // namespace
}  // namespace parlivo
