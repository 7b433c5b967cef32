/*
 * Drives the alias screen through its text field and "完成", then compares what the screen shows
 * with what the user service holds. The fixture starts alice with bob aliased "小白", and
 * openFromCard builds the stack of root, bob's card and alias screen that most tests begin from.
 * Typing is limited in the field, the length is checked again on "完成", and only then does an
 * updateUser request go out. Success returns to the card, while a refusal or failure shows a toast
 * and stays.
 */
#include "messaging/contacts/card/KOVAAliasSettingViewController.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/contacts/card/KOVAPersonalCardViewController.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::ShowsText;

// alice's alias for bob, edited from bob's card; carol is no friend of hers.
class KOVAAliasSettingViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        declare({{"alice", {{"bob", "小白"}}}});
        provider->userNames = {{"bob", "鲍勃"}};
    }

    // bob's card, then its alias row.
    void openFromCard() {
        // An empty root lies under the card, so leaving the alias screen uncovers the card and the
        // tests can tell one step back from a return to the root.
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        card = KOVAPersonalCardViewController::initWithUserId("bob");
        stack->pushViewController_animated(card, false);
        testing::waitForIdle();
        driver.tap("备注名");
        testing::waitForIdle();
        screen = topScreen<KOVAAliasSettingViewController>(stack);
        ASSERT_NE(screen, nullptr);
    }

    // Searched for afresh on each call, so after a turn of the device it gives the field then on
    // screen, not one remembered from before.
    std::shared_ptr<ui::TextField> field() const { return driver.findByKind<ui::TextField>(); }

    // Reads the signed-in device's own record. "(no record)" keeps an unknown user apart from a
    // known one whose alias is empty.
    std::string storedAlias() const {
        const auto bob = device->userService()->userInfo("bob");
        return bob ? bob->alias : "(no record)";
    }

    // Picks the updateUser entries out of the service's call log in their order. An empty result
    // means the screen never asked for a store.
    std::vector<std::string> updates() const {
        std::vector<std::string> calls;
        for (const auto& call : device->userService()->callLog().calls()) {
            if (call.find("updateUser") != std::string::npos) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<KOVAPersonalCardViewController> card;
    std::shared_ptr<KOVAAliasSettingViewController> screen;
};

TEST_F(KOVAAliasSettingViewControllerTest, TheKeyboardOpensOnTheCurrentAlias) {
    openFromCard();

    EXPECT_THAT(driver.snapshot(), ShowsText("备注名"));
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field()->text(), "小白");
    EXPECT_TRUE(field()->isFirstResponder());
}

// The field holds at most 16 UTF-16 units: an edit that would pass them is refused whole,
// deleting always goes through.
TEST_F(KOVAAliasSettingViewControllerTest, TypingStopsAtSixteenUnitsAndAnEmojiCountsTwo) {
    struct Case {
        const char* name;
        std::string start;
        std::string typed;
        std::string expected;
    };
    const std::string fifteen = "abcdefghijklmno";
    // An emoji takes two units: after fifteen letters it would make 17 and is refused, after
    // fourteen it makes exactly 16. In the last case "六" fills the sixteenth unit and "七" is
    // refused, so the two typed characters count as separate edits.
    const std::vector<Case> cases{
        {"sixteen accepted", fifteen, "p", fifteen + "p"},
        {"the seventeenth refused", fifteen + "p", "q", fifteen + "p"},
        {"an emoji past the limit refused whole", fifteen, "😀", fifteen},
        {"an emoji up to the limit accepted", "abcdefghijklmn", "😀", "abcdefghijklmn😀"},
        {"Chinese counts one each", "一二三四五六七八九十一二三四五", "六七",
         "一二三四五六七八九十一二三四五六"},
    };
    openFromCard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver.clearText();
        driver.type(c.start);
        driver.type(c.typed);
        EXPECT_EQ(field()->text(), c.expected);
    }

    // The last case left the field full at 16 units, so "x" changes nothing and the clearing that
    // follows starts from a full field.
    driver.type("x");
    driver.clearText();
    EXPECT_EQ(field()->text(), "") << "deleting is always allowed";
}

TEST_F(KOVAAliasSettingViewControllerTest, DoneStoresTheAliasAndClosesTheScreen) {
    struct Case {
        const char* name;
        std::string typed;
    };
    // The second round opens on the alias stored by the first, so typing nothing has sixteen
    // letters to remove.
    for (const auto& c : std::vector<Case>{{"sixteen units", "abcdefghijklmnop"}, {"empty removes it", ""}}) {
        SCOPED_TRACE(c.name);
        openFromCard();
        driver.clearText();
        driver.type(c.typed);
        // With the reply held back, the request is still pending after the tap and the HUD can be
        // seen; releasing it lets the screen finish.
        device->userService()->holdCompletions();

        driver.tap("完成");
        EXPECT_TRUE(ActivityHud::isVisible());
        device->userService()->releaseCompletions();
        testing::waitForIdle();

        EXPECT_FALSE(ActivityHud::isVisible());
        EXPECT_EQ(storedAlias(), c.typed);
        // The card itself is on top again, so exactly the alias screen was popped.
        EXPECT_EQ(stack->topViewController(), card);
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("备注名设置失败，请重试")));
        driver.advanceClock(2.1);
    }
}

// The row was built from the stored alias: redrawn from it, the field would show that while
// "完成" sends what was typed.
TEST_F(KOVAAliasSettingViewControllerTest, ATurnedScreenKeepsShowingAndStoresWhatWasTyped) {
    openFromCard();
    driver.clearText();
    driver.type("老鲍");
    // The field still drawn as before the turn.
    field()->setText("stale");

    // "stale" is neither the stored alias nor the typed one. The field can show "老鲍" after the
    // turn only if the turn writes the typed text back into it.
    EXPECT_TRUE(driver.rotateDevice(ui::InterfaceOrientationLandscapeRight));
    EXPECT_EQ(field()->text(), "老鲍");

    driver.tap("完成");
    testing::waitForIdle();
    EXPECT_EQ(storedAlias(), "老鲍");
}

TEST_F(KOVAAliasSettingViewControllerTest, AFailedStoreToastsAndKeepsTheScreenWithTheTypedAlias) {
    openFromCard();
    driver.clearText();
    driver.type("小白白");
    // Armed after the typing and before the tap, so the store request is the call that fails.
    ImLocalService::shared()->failNextCall("updateUser", 500);

    driver.tap("完成");
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), ShowsText("备注名设置失败，请重试"));
    EXPECT_EQ(stack->topViewController(), screen);
    // The typed text stays for another try, while the service still holds the old alias.
    EXPECT_EQ(field()->text(), "小白白");
    EXPECT_EQ(storedAlias(), "小白");
    EXPECT_FALSE(ActivityHud::isVisible());
}

// An alias kept longer than the field allows (set elsewhere) never reaches the service.
TEST_F(KOVAAliasSettingViewControllerTest, AnAliasOverTheLimitIsRefusedOnDone) {
    // Seventeen letters, one over the limit. They reach the field as its starting text and not as
    // an edit, so the typing limit does not stop them and the check on "完成" has to.
    declare({{"alice", {{"bob", "abcdefghijklmnopq"}}}});
    openFromCard();

    driver.tap("完成");
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), ShowsText("备注名过长"));
    EXPECT_TRUE(updates().empty());
    EXPECT_EQ(stack->topViewController(), screen);
}

TEST_F(KOVAAliasSettingViewControllerTest, AUserWithoutRecordGetsNothingSentAndTheFailureToast) {
    stack = showInNavigation(std::make_shared<ui::ViewController>());
    // Opened directly by user id, without a card. The user is looked up on creation, and for carol
    // that gives no value.
    screen = KOVAAliasSettingViewController::initWithUserId("carol");
    ASSERT_FALSE(screen->user().has_value());
    stack->pushViewController_animated(screen, false);
    testing::waitForIdle();
    driver.type("小卡");

    driver.tap("完成");
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), ShowsText("备注名设置失败，请重试"));
    // The toast is the same as for a refused store, but here no updateUser call was made at all.
    EXPECT_TRUE(updates().empty());
    EXPECT_EQ(stack->topViewController(), screen);
    EXPECT_FALSE(ActivityHud::isVisible());
}

}  // namespace
}  // namespace parlivo
