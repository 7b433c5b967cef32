/*
 * Drives the voice settings drawer by taps and compares what the table shows with the shared
 * settings in memory and the dictionary in the user defaults. Every test runs once as a phone and
 * once as a tablet, with expected positions counted from the drawer's width. A test must call
 * openDrawer first, because the row and control helpers read the controller that it stores. The
 * helpers fetch cells and controls anew on each call, so they follow the table when a switch
 * changes its rows. The relaunch test drops the shared instances and opens a second drawer, which
 * then has to show what was stored.
 */
#include "voice/VoiceSettingsViewController.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/BaseNavigationController.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/widgets/SideDrawer.h"
#include "tests/support/screens/ScreenTest.h"
#include "voice/VoiceSettings.h"

namespace parlivo {
namespace {

using testing::NotificationSpy;
using testing::ShowsText;
using testing::ShowsTextsInOrder;

// Rows of section 0. The numbers hold even while the record delay is hidden, since that row
// shrinks to height 0 and is not removed; the context delay stays row 3.
constexpr int kWordColorRow = 0;
constexpr int kAutoRecordRow = 1;
constexpr int kRecordIntervalRow = 2;
constexpr int kContextIntervalRow = 3;

// The settings as the right drawer of a voice screen, opened, on a phone and on a tablet. D is
// the drawer's width.
class VoiceSettingsDrawerTest : public testing::ScreenTest,
                                public ::testing::WithParamInterface<ui::DeviceProfile> {
  protected:
    // The device is chosen before any controller exists, so that the whole screen is built for it.
    void SetUp() override {
        ScreenTest::SetUp();
        useDevice(GetParam());
    }

    // The expected frames are measured from this width: a switch at d - 114 starts at 156 on the
    // phone and at 534 on the tablet.
    double drawerWidth() const { return GetParam() == ui::DeviceProfile::Tablet ? 648 : 270; }

    // Each call builds a new settings controller and replaces the stored one, so a second call
    // shows the settings as they are read at that moment.
    void openDrawer() {
        settings = std::make_shared<VoiceSettingsViewController>();
        const auto drawer = std::make_shared<SideDrawer>(
            BaseNavigationController::withRootViewController<BaseNavigationController>(
                std::make_shared<BaseViewController>()),
            BaseNavigationController::withRootViewController<BaseNavigationController>(settings));
        // The width is set before the drawer is shown and opened, because the controls are placed
        // relative to its right edge.
        drawer->setMaximumRightDrawerWidth(drawerWidth());
        show(drawer);
        drawer->openRightDrawerAnimated(false);
        driver.settle();
    }

    std::shared_ptr<ui::TableViewCell> row(int index) const {
        return settings->tableView()->cellForRowAtIndexPath({0, index});
    }
    // Returns the first direct subview of the cell's content view that has the wanted type; deeper
    // views are not searched. A missing row or control is recorded as a failure and gives null, as
    // ADD_FAILURE does not end the test.
    template <class Control>
    std::shared_ptr<Control> controlOfRow(int index) const {
        const auto cell = row(index);
        if (cell) {
            for (const auto& view : cell->contentView()->subviews()) {
                if (auto control = std::dynamic_pointer_cast<Control>(view)) {
                    return control;
                }
            }
        }
        ADD_FAILURE() << "no such control in row " << index;
        return nullptr;
    }
    // Asks the table's layout and not a cell, so it also answers for a row of height 0.
    double rowHeight(int index) const {
        return settings->tableView()->rectForRowAtIndexPath({0, index}).height();
    }
    // Taps the middle of the segment instead of setting the index, so that the control's own
    // handling of a touch is what changes the setting.
    void chooseSegment(int rowIndex, std::size_t segment) {
        const auto segments = controlOfRow<ui::SegmentedControl>(rowIndex);
        driver.tapAt(segments, segments->rectForSegmentAtIndex(segment).center());
    }
    // Reads the defaults on every call, so each check sees the state after the latest tap.
    static Value stored() { return UserDefaults::standardUserDefaults().objectForKey("VoiceSettings"); }

    std::shared_ptr<VoiceSettingsViewController> settings;
};

TEST_P(VoiceSettingsDrawerTest, FourRowsWithTheirControlsAtTheDrawersRightEdge) {
    openDrawer();
    EXPECT_THAT(driver.snapshot(), ShowsText("设置"));
    EXPECT_THAT(driver.snapshot(),
                ShowsTextsInOrder({"显示单词颜色", "自动录音", "自动录音间隔", "上下句切换时长"}));
    const auto& bar = *settings->navigationController()->navigationBar();
    EXPECT_EQ(bar.barTintColor(), ui::Color::whiteColor());
    EXPECT_EQ(bar.titleTextAttributes().foregroundColor, ui::Color::blackColor());

    const double d = drawerWidth();
    for (const int index : {kWordColorRow, kAutoRecordRow}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(rowHeight(index), 60);
        const auto button = controlOfRow<ui::Button>(index);
        ASSERT_TRUE(button);
        // A control 27 high in a row of 60 is centred at (60 - 27) / 2 = 16.5. The switch ends 114
        // - 68 = 46 before the right edge.
        EXPECT_EQ(button->frame(), (ui::Rect{d - 114, 16.5, 68, 27}));
        EXPECT_TRUE(button->isSelected());  // both switches are on at first
        EXPECT_EQ(button->currentBackgroundImage()->name(), "打开");
    }
    for (const int index : {kRecordIntervalRow, kContextIntervalRow}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(rowHeight(index), 60);
        const auto segments = controlOfRow<ui::SegmentedControl>(index);
        ASSERT_TRUE(segments);
        // The wider control ends 132 - 102 = 30 before the right edge.
        EXPECT_EQ(segments->frame(), (ui::Rect{d - 132, 16.5, 102, 27}));
        EXPECT_EQ(segments->selectedSegmentIndex(), 0);
        EXPECT_EQ(segments->tintColor(), UIColorHex::colorWithHex_alpha(0x2185D5, 1));
        EXPECT_EQ(segments->numberOfSegments(), 3u);
        EXPECT_EQ(segments->titleForSegmentAtIndex(0), "0.5s");
        EXPECT_EQ(segments->titleForSegmentAtIndex(1), "1s");
        EXPECT_EQ(segments->titleForSegmentAtIndex(2), "1.5s");
    }
}

TEST_P(VoiceSettingsDrawerTest, TurningAutoRecordingOffHidesTheRecordDelayAndOnShowsItWithItsIndex) {
    openDrawer();
    // Picks an index other than the initial 0, so the last check can tell a remembered choice from
    // a reset one.
    chooseSegment(kRecordIntervalRow, 2);
    EXPECT_EQ(stored()["AutoRecordInterval"], 2);

    driver.tap(controlOfRow<ui::Button>(kAutoRecordRow));
    EXPECT_FALSE(VoiceSettings::sharedSettings()->settings().autoRecord);
    EXPECT_EQ(stored()["AutoRecord"], false);
    EXPECT_FALSE(controlOfRow<ui::Button>(kAutoRecordRow)->isSelected());
    EXPECT_EQ(controlOfRow<ui::Button>(kAutoRecordRow)->currentBackgroundImage()->name(), "关闭");
    EXPECT_EQ(rowHeight(kRecordIntervalRow), 0);
    EXPECT_FALSE(driver.exists("自动录音间隔"));
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"显示单词颜色", "自动录音", "上下句切换时长"}));
    // Two rows of 60 lie above, so 120 means that the hidden row leaves no gap.
    EXPECT_EQ(settings->tableView()->rectForRowAtIndexPath({0, kContextIntervalRow}).origin.y, 120);

    driver.tap(controlOfRow<ui::Button>(kAutoRecordRow));
    EXPECT_EQ(stored()["AutoRecord"], true);
    EXPECT_EQ(rowHeight(kRecordIntervalRow), 60);
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"自动录音", "自动录音间隔", "上下句切换时长"}));
    EXPECT_EQ(controlOfRow<ui::SegmentedControl>(kRecordIntervalRow)->selectedSegmentIndex(), 2);
}

TEST_P(VoiceSettingsDrawerTest, EachTapOnTheWordColourSwitchPostsTheNewStateAndStoresIt) {
    openDrawer();
    // Created after the drawer is open, so it counts only what the taps post.
    NotificationSpy spy(kShowHideWordColorNotification);
    std::vector<bool> posted;
    for (const bool expected : {false, true, false}) {
        driver.tap(controlOfRow<ui::Button>(kWordColorRow));
        // Exactly one more post per tap: a switch that posts twice, or not at all, stops the test
        // here.
        ASSERT_EQ(spy.count(), static_cast<int>(posted.size()) + 1);
        // The notification is copied into a local so that it outlives the pointer to its payload
        // taken next.
        const Notification last = spy.posts().back();
        const bool* state = last.objectAs<bool>();
        ASSERT_NE(state, nullptr);
        posted.push_back(*state);
        EXPECT_EQ(stored()["WordColor"], expected);
        EXPECT_EQ(VoiceSettings::sharedSettings()->settings().wordColor, expected);
    }
    EXPECT_EQ(posted, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(rowHeight(kRecordIntervalRow), 60);  // the word colours leave the rows alone
}

TEST_P(VoiceSettingsDrawerTest, DelaysChosenInTheDrawerHoldAfterARelaunch) {
    openDrawer();
    // Two different indices are chosen, so delays stored under each other's key would be noticed.
    chooseSegment(kContextIntervalRow, 2);  // "1.5s"
    chooseSegment(kRecordIntervalRow, 1);   // "1s"

    // Both instances have to go: the settings would otherwise answer from memory, and the user
    // defaults could still hold values that never reached their file.
    SingleInstance<VoiceSettings>::reset();
    SingleInstance<UserDefaults>::reset();
    const ModelVoiceSettings& relaunched = VoiceSettings::sharedSettings()->settings();
    EXPECT_EQ(relaunched.contextDelay(), 1.5f);
    EXPECT_EQ(relaunched.recordDelay(), 1.0f);
    openDrawer();
    EXPECT_EQ(controlOfRow<ui::SegmentedControl>(kContextIntervalRow)->selectedSegmentIndex(), 2);
    EXPECT_EQ(controlOfRow<ui::SegmentedControl>(kRecordIntervalRow)->selectedSegmentIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, VoiceSettingsDrawerTest,
                         ::testing::Values(ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet),
                         [](const ::testing::TestParamInfo<ui::DeviceProfile>& info) {
                             // GoogleTest needs names that are unique and made of letters, digits
                             // or underscores; these end up as the last part of each test's name.
                             return info.param == ui::DeviceProfile::Tablet ? "Tablet" : "Phone";
                         });

}  // namespace
}  // namespace parlivo
