// The two search screens with a search display: turning the device while the user types
// closes the display without running the search.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "messaging/history/KOVASessionLocalHistoryViewController.h"
#include "messaging/search/MessageSearchFriendController.h"
#include "platform/ui/Application.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/TextField.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

// Gives both screens something that a search for "bob" would find: the friends and groups for one,
// a text holding "bob" for the other. Without a possible hit, the check that no result shows would
// prove nothing.
class SearchDisplayRotationTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        declareFriendsAndGroups();
        sendTextsFrom(*phone, {"bob was here"}, testing::kToAlice);
    }
};

TEST_F(SearchDisplayRotationTest, TurningTheDeviceWhileTypingClosesTheSearchDisplayWithoutASearch) {
    const struct {
        const char* name;
        // A factory, so that the screen is made inside the loop, after the orientation is back to
        // portrait.
        std::function<std::shared_ptr<ui::ViewController>()> make;
        std::string foundBySearch;  // what a search for "bob" would show
    } cases[] = {
        {"friends and teams", [] { return std::make_shared<MessageSearchFriendController>(); }, "小白"},
        {"local history",
         [] { return KOVASessionLocalHistoryViewController::initWithSession(testing::kToBob); },
         "bob was here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ended in landscape. Without this step the second turn to landscape
        // would be no turn.
        ui::Application::sharedApplication().setStatusBarOrientation(ui::InterfaceOrientationPortrait);
        showInNavigation(c.make());
        driver.typeInto(driver.findByKind<ui::TextField>(), "bob");
        ASSERT_TRUE(driver.exists("搜索：“bob”"));

        EXPECT_TRUE(driver.rotateDevice(ui::InterfaceOrientationLandscapeRight));
        testing::waitForIdle();

        EXPECT_FALSE(driver.existsContaining("搜索："));
        // The missing entrance row shows that the display closed, the missing hit that closing it
        // did not run the search.
        EXPECT_FALSE(driver.exists(c.foundBySearch));
    }
}

}  // namespace
}  // namespace parlivo
