// The account's other devices: listed with their kind, signed off by the kick button only (a
// swipe-to-delete too, quietly), and the screen closing once none is left.
#include "messaging/conversations/devices/KOVAClientsTableViewController.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/conversations/devices/KOVAClientsTableHeader.h"
#include "messaging/conversations/devices/KOVAMutiClientsCell.h"
#include "messaging/conversations/devices/KOVAMutiClientsHeaderView.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceRotation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TouchDispatch.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::ElementsAre;
using ::testing::Not;
using testing::ShowsText;

// Whole row texts of the two devices signed in by SetUp, in the order the list shows them.
constexpr const char* kComputerRow = "正在使用Parlivo电脑版";
constexpr const char* kUnknownRow = "正在使用Parlivo未知版本";

class KOVAClientsTableViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        computer = ImClient::create(kImClientTypeComputer);
        // Type 8 has no kind of its own in the row texts and falls to the unknown one, as type 0
        // does.
        unknown = ImClient::create(8);
        // Both clients use the same account as the device under test, which is what makes them its
        // other devices. A failed sign-in ends SetUp, and the test body is then not run.
        ASSERT_TRUE(signIn(*computer, "alice"));
        ASSERT_TRUE(signIn(*unknown, "alice"));
    }

    // The list pushed over a root screen, as the conversation list pushes it.
    void openList() {
        // The root below the list matters for closing: when the last device has gone, the list
        // pops itself and this one controller remains.
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        stack->pushViewController_animated(std::make_shared<KOVAClientsTableViewController>(), false);
        driver.settle();
    }

    // The row of a device, scrolled into view (the picture above takes most of the screen).
    std::shared_ptr<KOVAMutiClientsCell> rowShowing(const std::string& text) {
        // scrollTo gives the view that shows the text, which lies somewhere inside the row, so the
        // search climbs through the superviews until it meets the cell.
        for (auto view = driver.scrollTo(text); view; view = view->superview()) {
            if (auto cell = std::dynamic_pointer_cast<KOVAMutiClientsCell>(view)) {
                return cell;
            }
        }
        // Throwing instead of returning null lets callers use the row straight away, and the
        // failure names the text that was not found.
        throw ui::DriverError("no row shows " + text);
    }
    // The texts of the rows, in order.
    std::vector<std::string> rowTexts() {
        const auto table = driver.findByKind<ui::TableView>();
        std::vector<std::string> texts;
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            // Each row is brought on screen before its cell is asked for, because the picture
            // leaves little room for rows. Afterwards the table stays scrolled to the last row.
            table->scrollToRowAtIndexPath_atScrollPosition_animated({0, row},
                                                                    ui::TableViewScrollPosition::None, false);
            driver.settle();
            texts.push_back(table->cellForRowAtIndexPath({0, row})->textLabel()->text());
        }
        return texts;
    }

    // A finger's swipe to the left across the row: the table's swipe-to-delete (the row itself
    // takes no touches outside its kick button).
    void swipeLeftOn(const std::string& row) {
        // The row's centre is converted to window coordinates, since the swipe is sent to the
        // window. The swipe only uncovers "Delete"; the test has to tap it to sign the device off.
        const auto cell = rowShowing(row);
        ui::TouchDispatch::swipe(*window(), cell->convertRect_toView(cell->bounds(), nullptr).center(),
                                 ui::SwipeGestureRecognizer::Left);
        driver.settle();
    }

    void kickOn(const std::string& row) {
        // Waiting here lets the kick be answered and the list redrawn, so callers can check both
        // at once.
        driver.fingerTap(rowShowing(row)->kickBtn());
        testing::waitForIdle();
    }

    std::shared_ptr<ImClient> computer;
    std::shared_ptr<ImClient> unknown;
    std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(KOVAClientsTableViewControllerTest, EachDeviceTextNamesTheApplicationAndTheKind) {
    // Types 1 and 2 share the mobile text, while 4 and 16 have their own. 8 and 0 check that a
    // type without a kind still gets a full sentence.
    const std::vector<std::pair<int, std::string>> cases{
        {1, "正在使用Parlivo移动版"},  {2, "正在使用Parlivo移动版"},   {4, "正在使用Parlivo电脑版"},
        {16, "正在使用Parlivo网页版"}, {8, "正在使用Parlivo未知版本"}, {0, "正在使用Parlivo未知版本"},
    };
    for (const auto& [type, text] : cases) {
        ImLoginClient client;
        client.type = type;
        EXPECT_EQ(KOVAMutiClientsCell::nameWithClient(client), text) << type;
    }
}

TEST_F(KOVAClientsTableViewControllerTest, TheListShowsTheOtherDevicesUnderAHeaderFillingTheRoomLeft) {
    struct Case {
        ui::DeviceProfile device;
        double headerHeight;
    };
    // The header's height depends on the screen, so the device is chosen before the list opens:
    // 429 is expected on the phone and 885 on the tablet.
    for (const auto& c : {Case{ui::DeviceProfile::Phone, 429}, Case{ui::DeviceProfile::Tablet, 885}}) {
        SCOPED_TRACE(c.headerHeight);
        useDevice(c.device);
        openList();

        EXPECT_THAT(driver.snapshot(), ShowsText("多端登录管理"));
        EXPECT_THAT(rowTexts(), ElementsAre(kComputerRow, kUnknownRow));  // not this device
        const auto header = driver.findByKind<ui::TableView>()->tableHeaderView();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->frame().size.height, c.headerHeight);
    }
}

TEST_F(KOVAClientsTableViewControllerTest, TheHeaderIsSizedAgainWhenTheDeviceTurns) {
    openList();
    const auto table = driver.findByKind<ui::TableView>();
    // A header still sized as before the turn.
    table->tableHeaderView()->setFrame({0, 0, 320, 1});

    EXPECT_TRUE(driver.rotateDevice(ui::InterfaceOrientationLandscapeLeft));

    // The height was set to 1 by hand, so reaching 429 again takes a new calculation during the
    // turn.
    EXPECT_EQ(table->tableHeaderView()->frame().size.height, 429);
}

TEST_F(KOVAClientsTableViewControllerTest, OnlyTheKickButtonSignsADeviceOff) {
    openList();
    // A tap on the row's text must leave the device signed in; the kick button is tried only after
    // that has been checked.
    driver.fingerTap(rowShowing(kComputerRow)->textLabel());
    testing::waitForIdle();
    EXPECT_TRUE(computer->loginService()->isLogined());

    kickOn(kComputerRow);

    EXPECT_FALSE(computer->loginService()->isLogined());
    EXPECT_TRUE(unknown->loginService()->isLogined());
    EXPECT_THAT(rowTexts(), ElementsAre(kUnknownRow));
}

TEST_F(KOVAClientsTableViewControllerTest, AFailedKickIsToldByTheButtonAndQuietlyBySwipe) {
    openList();
    ImLocalService::shared()->failNextCall("kickOtherClient", 500);
    kickOn(kComputerRow);
    EXPECT_THAT(driver.snapshot(), ShowsText("踢出失败"));
    EXPECT_THAT(rowTexts(), ElementsAre(kComputerRow, kUnknownRow));
    // The toast has to be gone before the swipe, or the check that a failed swipe shows none would
    // find this one.
    driver.advanceClock(2.1);

    // The first failure was used up by the button's kick, so it is armed again for the swipe. The
    // last swipe below is not armed and goes through.
    ImLocalService::shared()->failNextCall("kickOtherClient", 500);
    swipeLeftOn(kComputerRow);
    driver.tap("Delete");
    testing::waitForIdle();

    EXPECT_THAT(driver.snapshot(), Not(ShowsText("踢出失败")));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("Delete")));  // the row came back as it was
    EXPECT_THAT(rowTexts(), ElementsAre(kComputerRow, kUnknownRow));
    EXPECT_TRUE(computer->loginService()->isLogined());

    swipeLeftOn(kComputerRow);
    driver.tap("Delete");
    testing::waitForIdle();
    EXPECT_FALSE(computer->loginService()->isLogined());
    EXPECT_THAT(rowTexts(), ElementsAre(kUnknownRow));
}

TEST_F(KOVAClientsTableViewControllerTest, TheListFollowsDevicesComingAndClosesWhenTheLastHasGone) {
    openList();
    // Signs in while the list is already open, so the new row has to come from the list following
    // the account. It is expected after the two existing rows.
    const auto web = ImClient::create(kImClientTypeWeb);
    ASSERT_TRUE(signIn(*web, "alice"));
    driver.settle();
    EXPECT_THAT(rowTexts(), ElementsAre(kComputerRow, kUnknownRow, "正在使用Parlivo网页版"));

    web->loginService()->logout(nullptr);
    computer->loginService()->logout(nullptr);
    testing::waitForIdle();
    EXPECT_THAT(rowTexts(), ElementsAre(kUnknownRow));
    // One device is left, so the list must still be on top. It closes only with the kick that
    // follows.
    EXPECT_NE(topScreen<KOVAClientsTableViewController>(stack), nullptr);

    kickOn(kUnknownRow);

    EXPECT_THAT(driver.snapshot(), ShowsText("已没有其他设备连接"));
    // Only the root is left, yet the toast is still seen, so the message outlives the screen that
    // caused it.
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_FALSE(unknown->loginService()->isLogined());
}

TEST_F(KOVAClientsTableViewControllerTest,
       TheListsHeaderRowKeepsItsWidthAndTakesItsTextsHeightAnd17AboveAndBelow) {
    auto row = ui::make<KOVAMutiClientsHeaderView>(ui::Button::Type::Custom, ui::Rect{0, 0, 320, 10});
    row->setContentText(kComputerRow);
    // The width offered comes back unchanged, while the offered height of 10 gives way to the
    // text's own height plus the margins.
    const auto size = row->sizeThatFits({320, 10});
    EXPECT_EQ(size.width, 320);
    // The row takes the measured size and is laid out before the label's frame is read, since the
    // label gets its place during layout.
    row->setFrame({0, 0, size.width, size.height});
    row->layoutIfNeeded();
    const auto& text = row->label();
    EXPECT_EQ(text->text(), kComputerRow);
    // 34 is the 17 above and the 17 below together: a text 20 high would make a row of 54 with the
    // text starting at 17.
    EXPECT_EQ(size.height, text->frame().size.height + 34);
    EXPECT_EQ(text->frame().origin.y, 17);
}

}  // namespace
}  // namespace parlivo
