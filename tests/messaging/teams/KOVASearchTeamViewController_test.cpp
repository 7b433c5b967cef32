/*
 * Drives the way from a typed group number to membership: the search screen looks the number up, a
 * hit pushes the join screen, and the button there joins at once, asks for a message or is
 * disabled, depending on the group's join mode. Results are read at three places: the screen on
 * top of the stack, the service's list of alice's groups, and the applications arriving on bob's
 * phone. The helpers build on each other, with openJoin running openSearch and then search. Work
 * on the service finishes in waitForIdle, so checks come after it.
 */
#include "messaging/teams/join/KOVASearchTeamViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/session/KOVASessionViewController.h"
#include "messaging/teams/join/KOVAJionTeamViewController.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImSystemNotificationService.h"
#include "platform/im/ImTeamService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::ShowsText;
using testing::ShowsTextsInOrder;

// alice searches and applies to bob's class groups, one per join mode; she is a member of
// "class-1" already.
class KOVASearchTeamViewControllerTest : public testing::MessagingScreenTest {
  protected:
    // The groups are declared once per test while the cases of a table run one after another in
    // it. The groups that are joined, applied to or dismissed are therefore separate, so that one
    // case leaves no membership or application behind for the next.
    static constexpr const char* kOpenTeam = "500000";
    static constexpr const char* kVerifiedTeam = "500001";
    static constexpr const char* kClosedTeam = "500002";
    static constexpr const char* kOtherVerifiedTeam = "500003";
    static constexpr const char* kDismissedTeam = "500004";

    void SetUp() override {
        MessagingScreenTest::SetUp();
        // bob is owner and sole member, which leaves alice outside these groups until she joins.
        const auto bobs = [](const char* id, const char* name, int joinMode) {
            return ImTeamEntry{id, name, ImTeamTypeAdvanced, "bob", {"bob"}, joinMode};
        };
        declare({}, {bobs(kOpenTeam, "开放班", ImTeamJoinModeNoAuth),
                     bobs(kVerifiedTeam, "验证班", ImTeamJoinModeNeedAuth),
                     bobs(kClosedTeam, "封闭班", ImTeamJoinModeRejectAll),
                     bobs(kOtherVerifiedTeam, "又一验证班", ImTeamJoinModeNeedAuth),
                     bobs(kDismissedTeam, "将解散班", ImTeamJoinModeNoAuth)});
    }

    // Builds a new navigation stack on every call, so a loop over cases starts again from an empty
    // search field.
    void openSearch() {
        stack = showInNavigation(std::make_shared<KOVASearchTeamViewController>());
        testing::waitForIdle();
    }

    // Types the number (nothing for an empty one) and presses "搜索".
    void search(const std::string& number) {
        if (!number.empty()) {
            driver.typeInto(driver.findByKind<ui::TextField>(), number);
        }
        driver.tap("搜索");
        testing::waitForIdle();
    }

    // Gives null when the search did not end on the join screen; callers assert on the result
    // before using it.
    std::shared_ptr<KOVAJionTeamViewController> openJoin(const std::string& teamId) {
        openSearch();
        search(teamId);
        return topScreen<KOVAJionTeamViewController>(stack);
    }

    // Asks the service rather than alice's screens, so it shows whether the membership really
    // exists.
    bool aliceIsIn(const std::string& teamId) const {
        for (const auto& team : ImLocalService::shared()->teams("alice")) {
            if (team.teamId == teamId) {
                return true;
            }
        }
        return false;
    }

    // The postscripts of the applications that reached bob's phone for the team.
    std::vector<std::string> applicationsToBob(const std::string& teamId) const {
        std::vector<std::string> postscripts;
        // Type, group and sender are all matched, because one test sends applications to more than
        // one group and they arrive at the same phone.
        for (const auto& each :
             phone->systemNotificationService()->fetchSystemNotifications(std::nullopt, 20)) {
            if (each.type == ImSystemNotificationTypeTeamApply && each.targetID == teamId &&
                each.sourceID == "alice") {
                postscripts.push_back(each.postscript);
            }
        }
        return postscripts;
    }

    std::shared_ptr<ui::NavigationController> stack;
};

// Covers a successful search from the field to the join screen, including the group number shown
// with its "群号：" prefix.
TEST_F(KOVASearchTeamViewControllerTest, AFoundTeamOpensTheJoinScreenWithItsNameAndNumber) {
    openSearch();
    EXPECT_THAT(driver.snapshot(), ShowsText("搜索加入群组"));

    // The return key searches as the bar button does.
    driver.typeInto(driver.findByKind<ui::TextField>(), kVerifiedTeam);
    driver.pressReturn();
    testing::waitForIdle();

    const auto join = topScreen<KOVAJionTeamViewController>(stack);
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->joinTeam().teamId, kVerifiedTeam);
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"加入群组", "验证班", "群号：500001", "申请加入"}));
    EXPECT_EQ(join->teamNameLabel()->text(), "验证班");
    EXPECT_EQ(join->teamIdLabel()->text(), "群号：500001");
    EXPECT_NE(join->imageView(), nullptr);
    EXPECT_TRUE(join->jionTeamBtn()->isUserInteractionEnabled());
    EXPECT_FALSE(ActivityHud::isVisible());
}

// A failed search leaves the user on the search screen with the text untouched, so a mistyped
// number can be corrected.
TEST_F(KOVASearchTeamViewControllerTest, ASearchThatFailsToastsAndKeepsTheNumberAsTyped) {
    struct Case {
        const char* name;
        std::string typed;
        bool online;
        std::string toast;
    };
    // " 500000 " contains the number of an existing group, so the "群号不存在" toast shows that the
    // text is looked up with its blanks.
    const std::vector<Case> cases{
        {"no such team", "999999", true, "群号不存在"},
        {"nothing typed", "", true, "群号不存在"},
        {"blanks are not trimmed", " 500000 ", true, "群号不存在"},
        {"the service cannot be reached", kOpenTeam, false, "the messaging service cannot be reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openSearch();
        // The connection is cut after the screen has opened, so that the search itself is what
        // fails. It is restored at the end of the case, before the next one opens its screen.
        ImLocalService::shared()->setOnline(c.online);

        search(c.typed);

        EXPECT_THAT(driver.snapshot(), ShowsText(c.toast));
        EXPECT_NE(topScreen<KOVASearchTeamViewController>(stack), nullptr);
        EXPECT_EQ(driver.findByKind<ui::TextField>()->text(), c.typed);
        EXPECT_FALSE(ActivityHud::isVisible());
        // Moves the clock past the toast's time on screen. Three cases expect the same text, so a
        // toast left over would let a later one pass by mistake.
        driver.advanceClock(2.1);
        EXPECT_THAT(driver.snapshot(), Not(ShowsText(c.toast)));
        ImLocalService::shared()->setOnline(true);
    }
}

TEST_F(KOVASearchTeamViewControllerTest, TheJoinModeDecidesHowTheApplicationGoesAndFailuresToast) {
    struct Case {
        const char* name;
        std::string teamId;
        // Runs on bob's client between the opening of the join screen and the press of its button,
        // so the screen still shows a group that has changed underneath.
        std::function<void(ImClient& bobsPhone)> meanwhile;
        std::optional<std::string> verification;  // typed into the alert; none: no alert comes
        std::string toast;                        // none: no toast
        bool chatOpens;
        bool joined;
        // An application without a message still reaches bob: {""} means one application with an
        // empty postscript, {} means none was sent.
        std::vector<std::string> applications;  // what bob is asked
    };
    const std::vector<Case> cases{
        {"mode 0 joins at once", kOpenTeam, nullptr, std::nullopt, "", true, true, {}},
        {"mode 1 asks for a message",
         kVerifiedTeam,
         nullptr,
         "我是爱丽丝",
         "申请成功，等待验证",
         false,
         false,
         {"我是爱丽丝"}},
        {"mode 1 with nothing typed",
         kOtherVerifiedTeam,
         nullptr,
         "",
         "申请成功，等待验证",
         false,
         false,
         {""}},
        {"already a member (809)", "class-1", nullptr, std::nullopt, "已经在群里", false, true, {}},
        {"dismissed meanwhile (803)",
         kDismissedTeam,
         [](ImClient& bobsPhone) { bobsPhone.teamService()->dismissTeam(kDismissedTeam, nullptr); },
         std::nullopt,
         "群申请失败",
         false,
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto join = openJoin(c.teamId);
        ASSERT_NE(join, nullptr);
        // An empty function means that nothing happens in between. When there is one, its effect
        // has to settle before the button is pressed.
        if (c.meanwhile) {
            c.meanwhile(*phone);
            testing::waitForIdle();
        }

        driver.tap("申请加入");
        // The optional separates two cases: no value means no alert is expected, an empty string
        // means the alert is confirmed with nothing typed.
        if (c.verification) {
            EXPECT_EQ(alertMessage(), "输入验证信息");
            EXPECT_EQ(alertButtons(), std::vector<std::string>{"确定"});
            if (!c.verification->empty()) {
                driver.type(*c.verification);
            }
            driver.pressAlertButton("确定");
        }
        testing::waitForIdle();

        if (!c.toast.empty()) {
            EXPECT_THAT(driver.snapshot(), ShowsText(c.toast));
        }
        const auto chat = topScreen<KOVASessionViewController>(stack);
        EXPECT_EQ(chat != nullptr, c.chatOpens);
        if (chat) {
            EXPECT_EQ(chat->session(), ImSession::make(c.teamId, ImSessionType::Team));
            // The chat is pushed above the join screen, which stays below it for the way back.
            // With three screens on the stack, size minus 2 is index 1, the one under the top.
            EXPECT_EQ(stack->viewControllers().at(stack->viewControllers().size() - 2), join);
        } else {
            EXPECT_EQ(topScreen<KOVAJionTeamViewController>(stack), join);
        }
        // Membership is checked apart from the chat: for "class-1" alice is a member although the
        // attempt ends in a toast and opens no chat.
        EXPECT_EQ(aliceIsIn(c.teamId), c.joined);
        EXPECT_EQ(applicationsToBob(c.teamId), c.applications);
        EXPECT_FALSE(ActivityHud::isVisible());
        driver.advanceClock(2.1);
    }
}

// For a group that rejects applications the button carries the refusal as its title and takes no
// touches.
TEST_F(KOVASearchTeamViewControllerTest, ATeamThatTakesNoApplicationsOffersNoButtonToPress) {
    const auto join = openJoin(kClosedTeam);
    ASSERT_NE(join, nullptr);
    EXPECT_THAT(driver.snapshot(), ShowsText("该群无法申请加入"));
    EXPECT_EQ(join->jionTeamBtn()->titleForState(ui::ControlStateNormal), "该群无法申请加入");
    EXPECT_FALSE(join->jionTeamBtn()->isUserInteractionEnabled());

    // The driver refuses to tap a control that takes no touches and throws. The checks after it
    // confirm that no alert came, the screen stayed and alice did not get in.
    EXPECT_THROW(driver.tap("该群无法申请加入"), ui::DriverError);
    testing::waitForIdle();

    EXPECT_EQ(testing::alertsShown(), 0u);
    EXPECT_EQ(topScreen<KOVAJionTeamViewController>(stack), join);
    EXPECT_FALSE(aliceIsIn(kClosedTeam));
}

}  // namespace
}  // namespace parlivo
