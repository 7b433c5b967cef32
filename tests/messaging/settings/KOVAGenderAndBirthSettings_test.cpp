// The gender and birthday editors of the own profile and the birthday picker: what opens
// selected, what is sent, and what a failure leaves.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "messaging/settings/profile/KOVABirthPickerView.h"
#include "messaging/settings/profile/KOVABirthSettingViewController.h"
#include "messaging/settings/profile/KOVAGenderSettingViewController.h"
#include "messaging/views/settingcells/KOVASettingCheckCell.h"
#include "platform/core/DeviceSettings.h"
#include "platform/im/ImClient.h"
#include "platform/im/ImLocalService.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/ActivityHud.h"
#include "platform/widgets/Toast.h"
#include "tests/support/messaging/ProfileEditorTest.h"

namespace parlivo {
namespace {

// Drives the gender and birthday editors the way a user does, against a local messaging service
// that records the calls sent to it. A test stores a profile for alice, pushes an editor, ticks a
// row or turns the picker's columns, then compares the recorded call, the toast, the screen on top
// and the stored value. The stored profile has to be in place before the editor opens, since it
// decides what opens selected. A gender goes out on the tick, a birthday when the picker is left.
class GenderBirthSettingsTest : public testing::ProfileEditorTest {
  protected:
    // Waits until the service is idle, so that an editor opened next starts from this profile and
    // not from the one before.
    void storeProfile(const Value& profile) {
        ImLocalService::shared()->setUserProfile("alice", profile);
        testing::waitForIdle();
    }
    template <class Editor>
    std::shared_ptr<Editor> open() {
        return push(std::make_shared<Editor>());
    }

    // The ticked rows of the gender editor, by title.
    std::vector<std::string> ticked(const KOVAGenderSettingViewController& editor) const {
        // Collects each ticked title instead of stopping at the first, so a comparison with a
        // single title also proves that the other rows are clear.
        std::vector<std::string> titles;
        for (int row = 0; row < 3; ++row) {
            const auto cell = std::dynamic_pointer_cast<KOVASettingCheckCell>(
                editor.tableView()->cellForRowAtIndexPath({0, row}));
            if (cell && cell->checkBox()->isSelected()) {
                titles.push_back(cell->textLabel()->text());
            }
        }
        return titles;
    }
    // Taps the check box itself, not the row around it. The row must be one of the editor's check
    // cells: row 0 sends gender 1 and row 1 sends gender 2.
    void tick(const KOVAGenderSettingViewController& editor, int row) {
        const auto cell = std::dynamic_pointer_cast<KOVASettingCheckCell>(
            editor.tableView()->cellForRowAtIndexPath({0, row}));
        driver.tap(cell->checkBox());
    }

    // Opens the birthday editor's picker.
    std::shared_ptr<KOVABirthPickerView> openPicker() {
        driver.tap("生日");
        return driver.findByKind<KOVABirthPickerView>();
    }
    // The first three numbers are the chosen date; the fourth is the length of the day column,
    // component 4. For 31 March 2000 the result is {2000, 3, 31, 31}.
    static std::vector<int> selection(const KOVABirthPickerView& picker) {
        return {picker.year(), picker.month(), picker.day(), picker.pickerView()->numberOfRowsInComponent(4)};
    }
    // Tapping the background closes the picker and sends its date, even if no column was turned.
    // The wait lets the answer arrive, so toast and screen can be checked right after.
    void leave(const std::shared_ptr<KOVABirthPickerView>& picker) {
        driver.tap(picker->bkgBtn());
        testing::waitForIdle();
    }
};

TEST_F(GenderBirthSettingsTest, ATickSendsTheGenderAtOnceAndLeavesOnSuccess) {
    storeProfile({{"gender", 2}});
    const auto editor = open<KOVAGenderSettingViewController>();
    EXPECT_EQ(editor->title(), "性别");
    EXPECT_EQ(ticked(*editor), (std::vector<std::string>{"女"}));

    // Holding the answer keeps the request open, which makes the state between tick and result
    // visible: the new row is already ticked and the HUD is up.
    device->userService()->holdCompletions();
    tick(*editor, 0);
    driver.settle();
    EXPECT_EQ(ticked(*editor), (std::vector<std::string>{"男"})) << "ticked while the request runs";
    EXPECT_TRUE(ActivityHud::isVisible());
    device->userService()->releaseCompletions();
    testing::waitForIdle();

    EXPECT_EQ(sent(), (std::vector<std::string>{"ImUserService.updateMyUserInfo(6, 1)"}));
    EXPECT_FALSE(ActivityHud::isVisible());
    // The toast is looked up on the navigation controller's view, because a success pops the
    // editor. After a failure the editor stays, and the toast is on its own view.
    EXPECT_EQ(toastOn(navigation->view()), "性别设置成功");
    EXPECT_EQ(topScreen<testing::ProfileEditorRoot>(navigation), root);
    EXPECT_EQ(device->userService()->userInfo("alice")->userInfo->gender, 1);
}

TEST_F(GenderBirthSettingsTest, EachCheckBoxHasTheSizeOfTheBundlesPictureAndTakesATap) {
    storeProfile({{"gender", 1}});
    const auto editor = open<KOVAGenderSettingViewController>();
    const auto picture = ui::Image::imageNamed("icon_checkbox_background")->size();
    // If the picture were missing, its empty size could equal that of an empty check box, and the
    // loop below would prove nothing.
    ASSERT_GT(picture.width * picture.height, 0) << "no picture in " << ui::Image::imagesFolder();
    for (int row = 0; row < 3; ++row) {
        const auto cell = std::dynamic_pointer_cast<KOVASettingCheckCell>(
            editor->tableView()->cellForRowAtIndexPath({0, row}));
        EXPECT_EQ(cell->checkBox()->frame().size, picture) << cell->textLabel()->text();
    }

    tick(*editor, 1);
    testing::waitForIdle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"ImUserService.updateMyUserInfo(6, 2)"}));
    EXPECT_EQ(device->userService()->userInfo("alice")->userInfo->gender, 2);
}

// Choosing the stored value is not treated as a no-op: the call goes out and the editor leaves as
// it does after a change.
TEST_F(GenderBirthSettingsTest, TheTickedGenderTappedAgainIsSentAgain) {
    storeProfile({{"gender", 1}});
    const auto editor = open<KOVAGenderSettingViewController>();
    tick(*editor, 0);
    testing::waitForIdle();
    EXPECT_EQ(sent(), (std::vector<std::string>{"ImUserService.updateMyUserInfo(6, 1)"}));
    EXPECT_EQ(topScreen<testing::ProfileEditorRoot>(navigation), root);
}

TEST_F(GenderBirthSettingsTest, AFailedGenderTicksTheStoredOneAgainAndStays) {
    const auto editor = open<KOVAGenderSettingViewController>();  // alice has no gender: "其他"
    EXPECT_EQ(ticked(*editor), (std::vector<std::string>{"其他"}));
    // Fails just the next update, so it has to be set before the tick that sends it. The tick
    // moves to row 1 at first and must return to the stored gender when the error arrives.
    ImLocalService::shared()->failNextCall("updateMyUserInfo", 500);
    tick(*editor, 1);
    testing::waitForIdle();

    EXPECT_EQ(ticked(*editor), (std::vector<std::string>{"其他"}));
    EXPECT_EQ(editor->selectedGender(), 0);
    EXPECT_EQ(toastOn(editor->view()), "性别设置失败，请重试");
    EXPECT_EQ(topScreen<KOVAGenderSettingViewController>(navigation), editor);
    EXPECT_FALSE(ActivityHud::isVisible());
}

TEST_F(GenderBirthSettingsTest, TheDayColumnFollowsTheMonthAndYearAndKeepsItsDayWithinIt) {
    storeProfile({{"birth", "2000-03-31"}});
    open<KOVABirthSettingViewController>();
    const auto picker = openPicker();
    EXPECT_EQ(selection(*picker), (std::vector<int>{2000, 3, 31, 31}));

    // Rows count from 0, so row 1 of component 2 is February. The day column shrinks from 31 to 29
    // rows, and the chosen 31 moves down to the last one.
    picker->pickerView()->pickRow_inComponent(1, 2);
    EXPECT_EQ(selection(*picker), (std::vector<int>{2000, 2, 29, 29}))
        << "2000 is a leap year; the 31st clamped";
    // Row 0 of the year column is 1900. A century year is a leap year when 400 divides it, which
    // holds for 2000 but not for 1900, so the 29th moves down to the 28th.
    picker->pickerView()->pickRow_inComponent(0, 0);
    EXPECT_EQ(selection(*picker), (std::vector<int>{1900, 2, 28, 28})) << "1900 is not";
    // The years run from 1900 to 2015 with both ends included: 2015 - 1900 + 1 = 116 rows, the
    // last being row 115.
    EXPECT_EQ(picker->pickerView()->numberOfRowsInComponent(0), 116);
    EXPECT_EQ(picker->pickerView()->titleForRow_forComponent(115, 0), "2015");
    EXPECT_EQ(picker->pickerView()->titleForRow_forComponent(0, 5), "日");

    leave(picker);
    EXPECT_EQ(sent(), (std::vector<std::string>{"ImUserService.updateMyUserInfo(8, 1900-02-28)"}));
    EXPECT_FALSE(driver.existsKind("KOVABirthPickerView")) << "the overlay is gone";
}

TEST_F(GenderBirthSettingsTest, AStoredBirthdayOutsideTheYearsOpensOnTheDefaultAndLeavingSendsIt) {
    struct Case {
        const char* stored;
        std::vector<int> opensOn;
    };
    // 2016 and 1899 lie one year beyond each end, 30 February is no real date, and the fourth text
    // is no date at all. The last row is the earliest date that is accepted, so it must open as
    // stored.
    const Case cases[] = {
        {"2016-05-01", {1990, 1, 1, 31}}, {"1899-12-31", {1990, 1, 1, 31}}, {"1990-02-30", {1990, 1, 1, 31}},
        {"not a date", {1990, 1, 1, 31}}, {"1900-01-01", {1900, 1, 1, 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        storeProfile({{"birth", c.stored}});
        open<KOVABirthSettingViewController>();
        EXPECT_THAT(driver.snapshot(), testing::ShowsText(c.stored)) << "the row shows what is stored";
        const auto picker = openPicker();
        EXPECT_EQ(selection(*picker), c.opensOn);
        leave(picker);
        driver.advanceClock(2.1);
    }
    // The calls add up over the passes, so the front belongs to the first case and the back to the
    // last. The first pass replaced the stored 2016 date with the default although no column was
    // turned.
    EXPECT_EQ(sent().front(), "ImUserService.updateMyUserInfo(8, 1990-01-01)");
    EXPECT_EQ(sent().back(), "ImUserService.updateMyUserInfo(8, 1900-01-01)");
}

TEST_F(GenderBirthSettingsTest, APickedDateIsSentAsItsTextAndTheEditorLeaves) {
    const auto editor = open<KOVABirthSettingViewController>();
    EXPECT_EQ(editor->title(), "选择出生日期");
    const auto picker = openPicker();
    // Row 85 of the years is 1900 + 85 = 1985, row 6 of the months is July and row 4 of the days
    // is the 5th. The text sent pads month and day to two digits.
    picker->pickerView()->pickRow_inComponent(85, 0);
    picker->pickerView()->pickRow_inComponent(6, 2);
    picker->pickerView()->pickRow_inComponent(4, 4);
    leave(picker);

    EXPECT_EQ(sent(), (std::vector<std::string>{"ImUserService.updateMyUserInfo(8, 1985-07-05)"}));
    EXPECT_EQ(toastOn(navigation->view()), "生日设置成功");
    EXPECT_EQ(topScreen<testing::ProfileEditorRoot>(navigation), root);
    EXPECT_EQ(device->userService()->userInfo("alice")->userInfo->birth, "1985-07-05");
}

TEST_F(GenderBirthSettingsTest, AFailedBirthdayKeepsTheEditorOnTheOldDate) {
    storeProfile({{"birth", "1990-06-15"}});
    const auto editor = open<KOVABirthSettingViewController>();
    const auto picker = openPicker();
    // Row 91 is 1991. The picker then differs from the stored 1990, so the check on the row's text
    // shows that the failed date was not kept.
    picker->pickerView()->pickRow_inComponent(91, 0);
    ImLocalService::shared()->failNextCall("updateMyUserInfo", 500);
    leave(picker);

    EXPECT_EQ(toastOn(editor->view()), "生日设置失败，请重试");
    EXPECT_EQ(topScreen<KOVABirthSettingViewController>(navigation), editor);
    EXPECT_THAT(driver.snapshot(), testing::ShowsText("1990-06-15"));
    EXPECT_FALSE(ActivityHud::isVisible());
}

// In this zone the clocks went from 23:59:59 on 30 September 1976 straight to 01:00 on
// 1 October: that month has no midnight on its first day, yet 31 days.
TEST_F(GenderBirthSettingsTest, AMonthWhoseFirstMidnightIsSkippedStillHasAllItsDays) {
    // The zone is set before the editor and picker are built. Measured from the first existing
    // moment of October to midnight on 1 November, the month lasts 30 days and 23 hours, so a
    // count of whole 24-hour days would give 30 and lose the 31st.
    DeviceSettings::setTimeZoneId("America/Asuncion");
    storeProfile({{"birth", "1976-10-31"}});
    open<KOVABirthSettingViewController>();
    const auto picker = openPicker();
    EXPECT_EQ(selection(*picker), (std::vector<int>{1976, 10, 31, 31}));
    leave(picker);
    EXPECT_EQ(sent(), (std::vector<std::string>{"ImUserService.updateMyUserInfo(8, 1976-10-31)"}));
}

}  // namespace
}  // namespace parlivo
