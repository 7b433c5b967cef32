// The no-disturb period: switched on and off, its ends picked on the time picker, a start equal
// to the end refused, and the rows always showing what the client holds.
#include "messaging/settings/nodisturb/KOVANoDisturbSettingViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/settings/nodisturb/ZYNTimePickerView.h"
#include "messaging/views/settingcells/KOVASettingSwitcherCell.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/im/ImPushService.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/widgets/ActivityHud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::ShowsText;
using testing::ShowsTextsInOrder;

// Both texts are compared with what the screen shows, so a change of wording there must be
// repeated here.
constexpr const char* kNoDisturbTestSameTime = "结束时间不能与开始时间一致";
constexpr const char* kNoDisturbTestFailed = "免打扰设置更新失败";

class KOVANoDisturbSettingViewControllerTest : public testing::MessagingScreenTest {
  protected:
    // Stores a setting as the client's own, the way an earlier update would have.
    void store(bool on, int startH, int startM, int endH, int endM) {
        storeNoDisturb(on, startH, startM, endH, endM);
        // The baseline is read after storing, so whatever calls the storing logged are left out of
        // updatesSent().
        updatesBefore = device->pushService()->callLog().calls().size();
    }

    // The screen is pushed over a plain root, which lets a test pop it and see whether leaving
    // runs the handler. Calling this again replaces both the stack and the screen.
    void openScreen() {
        stack = showInNavigation(std::make_shared<ui::ViewController>());
        screen = std::make_shared<KOVANoDisturbSettingViewController>();
        screen->setHandler([this] { ++handlerRuns; });
        stack->pushViewController_animated(screen, false);
        driver.settle();
    }

    void turnSwitch() {
        const auto cell = std::dynamic_pointer_cast<KOVASettingSwitcherCell>(
            screen->tableView()->cellForRowAtIndexPath({0, 0}));
        // A failed ASSERT returns from this helper only; the calling test goes on with its own
        // checks.
        ASSERT_NE(cell, nullptr);
        driver.tap(cell->switcher());
        testing::waitForIdle();
    }

    // Opens the picker from the row, spins it to the time (none: left as it opened) and
    // confirms it with a touch outside the wheels.
    void pick(const std::string& row, std::optional<std::pair<int, int>> time) {
        driver.tap(row);
        const auto picker = driver.findByKind<ZYNTimePickerView>();
        if (time) {
            // Hours are in component 0 and minutes in component 2. Components 1 and 3 hold the
            // unit texts "时" and "分", so {7, 5} picks row 7 in the first wheel and row 5 in the
            // third.
            ASSERT_TRUE(picker->pickerView()->pickRow_inComponent(time->first, 0));
            ASSERT_TRUE(picker->pickerView()->pickRow_inComponent(time->second, 2));
        }
        driver.tap(picker->bkgBtn());
        testing::waitForIdle();
        // The picker has to close whatever becomes of the time: refused, failed and accepted picks
        // all pass through this check.
        EXPECT_FALSE(driver.existsKind("ZYNTimePickerView"));
    }

    ImPushSetting stored() const { return device->pushService()->currentSetting(); }
    // Counts every call logged on the push service since store(), not just updates. The
    // subtraction is unsigned, so the log must not be cleared in between.
    std::size_t updatesSent() const {
        return device->pushService()->callLog().calls().size() - updatesBefore;
    }

    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<KOVANoDisturbSettingViewController> screen;
    int handlerRuns = 0;
    std::size_t updatesBefore = 0;
};

TEST_F(KOVANoDisturbSettingViewControllerTest, OffShowsTheSwitchAloneAndSwitchingOnAddsTheTimes) {
    // The period is stored with the switch off. That 22:00 and 08:00 appear after switching on
    // shows that the times are kept while the setting is off.
    store(false, 22, 0, 8, 0);
    openScreen();

    EXPECT_THAT(driver.snapshot(),
                ShowsTextsInOrder({"免打扰设置", "免打扰", "在设定的时间段内Parlivo消息将不再提醒。"}));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("从")));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("至")));

    turnSwitch();

    EXPECT_TRUE(stored().noDisturbing);
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"免打扰", "从", "22:00", "至", "08:00"}));
    EXPECT_FALSE(ActivityHud::isVisible());

    // Switching off again has to remove the rows just added, which a table built only once would
    // not do.
    turnSwitch();
    EXPECT_FALSE(stored().noDisturbing);
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("从")));
}

TEST_F(KOVANoDisturbSettingViewControllerTest, PickedTimesAreKeptAsGivenWithTwoDigits) {
    store(true, 21, 30, 6, 0);
    openScreen();

    // Each pick sends its own update, so the second starts from what the first stored: 21:30 to
    // 06:00 becomes 22:00 to 06:00, then 22:00 to 07:05.
    pick("从", std::pair{22, 0});
    pick("至", std::pair{7, 5});

    // A start later than the end is a period over midnight, taken as it is.
    const auto setting = stored();
    EXPECT_EQ(setting.noDisturbingStartH, 22);
    EXPECT_EQ(setting.noDisturbingStartM, 0);
    EXPECT_EQ(setting.noDisturbingEndH, 7);
    EXPECT_EQ(setting.noDisturbingEndM, 5);
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"从", "22:00", "至", "07:05"}));
}

TEST_F(KOVANoDisturbSettingViewControllerTest, APickerOpensOnTheStoredTimeAndUnmovedSendsItAgain) {
    store(true, 22, 15, 7, 45);
    openScreen();

    // The start is 22:15 and the end 07:45, differing in both hour and minute, so wheels set from
    // the wrong end of the period would fail both row checks.
    driver.tap("至");
    const auto wheels = driver.findByKind<ZYNTimePickerView>()->pickerView();
    EXPECT_EQ(wheels->selectedRowInComponent(0), 7);
    EXPECT_EQ(wheels->selectedRowInComponent(2), 45);
    EXPECT_EQ(wheels->titleForRow_forComponent(5, 0), "05");
    EXPECT_EQ(wheels->titleForRow_forComponent(0, 1), "时");
    EXPECT_EQ(wheels->titleForRow_forComponent(0, 3), "分");
    EXPECT_EQ(wheels->numberOfRowsInComponent(0), 24);
    EXPECT_EQ(wheels->numberOfRowsInComponent(2), 60);
    driver.tap(driver.findByKind<ZYNTimePickerView>()->bkgBtn());
    testing::waitForIdle();

    // Confirming without moving a wheel still sends one update. The screen does not compare the
    // picked time with the stored one.
    EXPECT_EQ(updatesSent(), 1u);
    EXPECT_EQ(stored().noDisturbingEndH, 7);
    EXPECT_EQ(stored().noDisturbingEndM, 45);
}

TEST_F(KOVANoDisturbSettingViewControllerTest, AStartEqualToTheEndIsRefusedEitherWay) {
    // Each case moves one end onto the other: the start 22:00 to the end's 08:00, then the end
    // 08:00 to the start's 22:00.
    const struct {
        const char* row;
        std::pair<int, int> time;
    } cases[] = {{"从", {8, 0}}, {"至", {22, 0}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.row);
        // Storing again in each pass resets the baseline of updatesSent() as well as the period.
        store(true, 22, 0, 8, 0);
        openScreen();

        pick(each.row, each.time);

        EXPECT_THAT(driver.snapshot(), ShowsText(kNoDisturbTestSameTime));
        // The refusal comes before anything is sent, so the client's log must not grow at all.
        EXPECT_EQ(updatesSent(), 0u);
        EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"从", "22:00", "至", "08:00"}));
        // Moves the clock on so that the message of this pass is not taken for that of the next.
        driver.advanceClock(2.1);
    }
}

// The screen changes the setting it reads before sending it: the client's own must not change
// with it, or a refused update would leave the unsent period on show as if stored.
TEST_F(KOVANoDisturbSettingViewControllerTest, ARefusedUpdateShowsTheStoredPeriodAndStillRunsTheHandler) {
    store(true, 22, 0, 8, 0);
    openScreen();
    // Armed only after storing and opening, so the failure falls on the update the pick sends.
    ImLocalService::shared()->failNextCall("updateSetting", 500);

    pick("从", std::pair{23, 30});

    EXPECT_THAT(driver.snapshot(), ShowsText(kNoDisturbTestFailed));
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"从", "22:00", "至", "08:00"}));
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("23:30")));
    EXPECT_EQ(stored().noDisturbingStartH, 22);

    // The count is read after leaving. A refused update counts as answered, so the handler runs
    // once although nothing was stored.
    stack->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_EQ(handlerRuns, 1);
}

TEST_F(KOVANoDisturbSettingViewControllerTest, LeavingWithoutAnAnsweredUpdateRunsNoHandler) {
    store(true, 22, 0, 8, 0);
    openScreen();
    pick("从", std::pair{8, 0});  // refused on the screen: nothing sent

    stack->popViewControllerAnimated(false);
    driver.settle();
    // Compare the refused update above: there the service answered and the handler ran, here the
    // equal times never reached it.
    EXPECT_EQ(handlerRuns, 0);
}

TEST_F(KOVANoDisturbSettingViewControllerTest, TheStandInKeepsASettingOnlyOnceTheServiceTookIt) {
    store(true, 22, 0, 8, 0);
    ImLocalService::shared()->setOnline(false);
    // Changing this object must leave the client's setting alone. The screen relies on that when
    // it edits the setting before sending it.
    auto setting = device->pushService()->currentSetting();
    setting.noDisturbingStartH = 1;
    EXPECT_EQ(device->pushService()->currentSetting().noDisturbingStartH, 22) << "answered a copy";

    // Stays empty both when no answer comes and when the update succeeds, so the assertion below
    // rules out the two together.
    std::optional<ImError> error;
    device->pushService()->updateSetting(setting, [&](const std::optional<ImError>& e) { error = e; });
    testing::waitForIdle();

    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, kImErrorNotConnected);
    EXPECT_EQ(stored().noDisturbingStartH, 22);
    // The service is shared by the whole process, so it is put back online for whatever runs next.
    ImLocalService::shared()->setOnline(true);
}

}  // namespace
}  // namespace parlivo
