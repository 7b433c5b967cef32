/*
 * Checks looking up an account by its id, started by the search button or by the return key. The
 * typed text is trimmed and put in lower case; if nothing is left no request goes out, otherwise
 * the user service is asked. A found account opens its card, and any failure gives one and the
 * same alert with the text left in the field. The fixture pushes the screen in SetUp, and the
 * tests loop over variants on that one screen, so each round has to undo what the last one left
 * behind.
 */
#include "messaging/contacts/friends/KOVAContactAddFriendViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/contacts/card/KOVAPersonalCardViewController.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImUserService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using testing::ShowsAlertTitled;
using testing::ShowsText;

// alice looks accounts up; "abc" exists, "nobody" does not.
class KOVAContactAddFriendViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        declare({{"abc"}});
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        screen = std::make_shared<KOVAContactAddFriendViewController>();
        stack->pushViewController_animated(screen, false);
        testing::waitForIdle();
    }

    std::shared_ptr<ui::TextField> field() const { return driver.findByKind<ui::TextField>(); }

    // The tap gives the field the focus that clearing and typing work on. Clearing matters because
    // the same screen still holds the previous round's text.
    void typeAccount(const std::string& text) {
        driver.tap(field());
        driver.clearText();
        driver.type(text);
    }

    // The requests as logged, with the account in brackets, so a test can see the exact spelling
    // that was sent.
    std::vector<std::string> lookups() const {
        std::vector<std::string> calls;
        for (const auto& call : device->userService()->callLog().calls()) {
            if (call.find("fetchUserInfos") != std::string::npos) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<KOVAContactAddFriendViewController> screen;
};

// The two ways to start a search, each with a name for the trace. The list is static, so the
// returned reference stays valid for the loops over it.
const std::vector<std::pair<const char*, std::function<void(ui::Driver&)>>>& addFriendSearches() {
    static const std::vector<std::pair<const char*, std::function<void(ui::Driver&)>>> searches{
        {"搜索", [](ui::Driver& driver) { driver.tap("搜索"); }},
        {"the return key", [](ui::Driver& driver) { driver.pressReturn(); }},
    };
    return searches;
}

TEST_F(KOVAContactAddFriendViewControllerTest, AnAccountIsLookedUpInLowerCaseWithoutSpacesAndOpensItsCard) {
    for (const auto& [name, search] : addFriendSearches()) {
        SCOPED_TRACE(name);
        // Takes away the card opened in the previous round. In the first round the search screen
        // is already on top and nothing is popped.
        stack->popToViewController_animated(screen.get(), false);
        driver.settle();
        typeAccount("  Abc ");
        // Holding the reply keeps the lookup pending long enough to see the HUD.
        device->userService()->holdCompletions();

        search(driver);
        EXPECT_TRUE(ActivityHud::isVisible());
        device->userService()->releaseCompletions();
        testing::waitForIdle();

        EXPECT_FALSE(ActivityHud::isVisible());
        ASSERT_FALSE(lookups().empty());
        // The log grows over the rounds, so the latest entry is the one to compare: "  Abc " has
        // become "abc".
        EXPECT_EQ(lookups().back(), "ImUserService.fetchUserInfos(abc)");
        const auto card = topScreen<KOVAPersonalCardViewController>(stack);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->userId(), "abc");
        EXPECT_THAT(driver.snapshot(), ShowsText("个人名片"));
    }
}

TEST_F(KOVAContactAddFriendViewControllerTest, ABlankFieldLooksNothingUp) {
    for (const auto& [name, search] : addFriendSearches()) {
        SCOPED_TRACE(name);
        // U+3000 is the wide space of Chinese input, so trimming plain ASCII spaces alone would
        // leave a character to look up.
        typeAccount(" \u3000 ");
        search(driver);
        testing::waitForIdle();

        EXPECT_TRUE(lookups().empty());
        EXPECT_EQ(stack->topViewController(), screen);
        EXPECT_FALSE(ActivityHud::isVisible());
    }
}

TEST_F(KOVAContactAddFriendViewControllerTest, AnUnknownAccountOrAFailedLookupSaysTheUserDoesNotExist) {
    // The first entry changes nothing, since "nobody" is simply not a declared account. The second
    // cuts the link, so the lookup fails for another reason but must end in the same alert.
    const std::vector<std::pair<const char*, std::function<void()>>> failures{
        {"unknown", [] {}},
        {"offline", [] { ImLocalService::shared()->setOnline(false); }},
    };
    for (const auto& [name, fail] : failures) {
        SCOPED_TRACE(name);
        typeAccount("nobody");
        fail();

        driver.tap("搜索");
        testing::waitForIdle();

        EXPECT_THAT(driver.snapshot(), ShowsAlertTitled("该用户不存在"));
        EXPECT_THAT(driver.snapshot(), ShowsText("请检查你输入的帐号是否正确"));
        // The alert has to be closed before the next round can use the field under it.
        driver.pressAlertButton("确定");
        EXPECT_EQ(stack->topViewController(), screen);
        EXPECT_EQ(field()->text(), "nobody") << "the typed text stays";
        // The service is a shared instance, so the link is restored here for whatever runs next.
        ImLocalService::shared()->setOnline(true);
    }
}

}  // namespace
}  // namespace parlivo
