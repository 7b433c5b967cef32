/*
 * Tests the calendar picker as a record screen uses it: opened on a day, scrolled or tapped, then
 * confirmed or cancelled. Each month is a section of the grid and each square an item, with hidden
 * squares around the days to fill whole weeks. openPicker sets the delegate and the day before
 * presenting, and the tests then read the grid's selection and what PickerOwner received as year,
 * month and day texts. The clock is moved in some tests, because both the today button and a
 * picker opened without a day depend on it.
 */
#include "records/calendar/CJCalendarViewController.h"

#include <gtest/gtest.h>

#include "records/calendar/CJMonthDayCollectionCell.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

// A record screen's part in the picker: it opens it on its day and keeps what "确定" hands back.
class PickerOwner : public ui::ViewController, public CalendarViewControllerDelegate {
  public:
    std::vector<std::vector<std::string>> picked;

    void CalendarViewController_didSelectActionYear_month_day(CJCalendarViewController&,
                                                              const std::string& year,
                                                              const std::string& month,
                                                              const std::string& day) override {
        picked.push_back({year, month, day});
    }
};

// An owner that never implemented the operation.
class SilentOwner : public ui::ViewController {};

class CJCalendarViewControllerTest : public ScreenTest {
  protected:
    // A day is applied only when year, month and day are all given; otherwise the picker chooses
    // its own starting day.
    std::shared_ptr<CJCalendarViewController> openPicker(const std::shared_ptr<ui::ViewController>& owner,
                                                         const std::vector<std::string>& day = {}) {
        show(owner);
        auto picker = CJCalendarViewController::init();
        picker->view()->setFrame(owner->view()->frame());
        picker->setDelegate(owner);
        if (day.size() >= 3) {
            picker->setYear_month_day(day[0], day[1], day[2]);
        }
        owner->presentViewController_animated_completion(picker, true, {});
        driver.settle();
        return picker;
    }

    static std::shared_ptr<ui::CollectionView> grid(CJCalendarViewController& picker) {
        return picker.selectScrollView()->monthAndDayController()->collectionView();
    }

    // Gives null when the grid holds no cell for that item, so callers must first have it on
    // screen.
    static std::shared_ptr<CJMonthDayCollectionCell> cell(CJCalendarViewController& picker, int section,
                                                          int item) {
        return std::dynamic_pointer_cast<CJMonthDayCollectionCell>(
            grid(picker)->cellForItemAtIndexPath({section, item}));
    }

    static std::vector<ui::IndexPath> selected(CJCalendarViewController& picker) {
        return grid(picker)->indexPathsForSelectedItems();
    }
};

// Sections count months from January 1970: (2016 - 1970) * 12 + 2 = 554. This month has two blank
// squares before the 1st, so item 6 is the 5th and item 11 the 10th.
constexpr int kMarch2016 = 554;

TEST_F(CJCalendarViewControllerTest, GridLaysOutEveryMonthFrom1970To2100) {
    auto picker = openPicker(std::make_shared<PickerOwner>(), {"1970", "01", "01"});
    auto& months = *grid(*picker);
    // 1970 to 2100 are 131 years with both ends included, and 131 * 12 = 1572.
    ASSERT_EQ(months.numberOfSections(), 1572);
    struct Case {
        int section;
        int items;
        int blankBefore;
        int days;
    };
    // The item count is blanks plus days, rounded up to full weeks: the leap February has 1 + 29 =
    // 30 and gets 35, October 2016 has 6 + 31 = 37 and gets 42. January 1970 fills its 35 exactly.
    const Case cases[] = {
        {0, 35, 4, 31},                       // January 1970 starts on a Thursday
        {(2015 - 1970) * 12 + 1, 28, 0, 28},  // February 2015 starts on a Sunday
        {(2016 - 1970) * 12 + 1, 35, 1, 29},  // a leap February
        {(2016 - 1970) * 12 + 9, 42, 6, 31},  // October 2016 starts on a Saturday
        {1571, 35, 3, 31},                    // December 2100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(months.numberOfItemsInSection(c.section), c.items);
        // Seven items to a row, side by side across the whole width.
        const auto first = months.layoutAttributesForItemAtIndexPath({c.section, 0});
        const auto seventh = months.layoutAttributesForItemAtIndexPath({c.section, 6});
        ASSERT_TRUE(first && seventh);
        const double side = months.bounds().width() / 7;
        EXPECT_NEAR(seventh->frame.origin.x - first->frame.origin.x, 6 * side, 1e-6);
        // The count is a multiple of 7, so the last item always lies in the seventh column, six
        // squares from the left.
        const auto last = months.layoutAttributesForItemAtIndexPath({c.section, c.items - 1});
        EXPECT_NEAR(last->frame.origin.x, 6 * side, 1e-6);

        for (int item = 0; item < c.items; ++item) {
            // Scrolls the item into view first, without animation, so that its cell exists when it
            // is asked for on the next line.
            months.scrollToItemAtIndexPath_atScrollPosition_animated(
                {c.section, item}, ui::CollectionViewScrollPosition::None, false);
            const auto day = cell(*picker, c.section, item);
            ASSERT_TRUE(day) << item;
            // For the leap February, item 0 is blank, items 1 to 29 carry the days 1 to 29, and
            // items 30 to 34 are blank again.
            const bool blank = item < c.blankBefore || item >= c.blankBefore + c.days;
            EXPECT_EQ(day->isHidden(), blank) << item;
            if (!blank) {
                EXPECT_EQ(day->gregoiainDay(), std::to_string(item - c.blankBefore + 1));
                EXPECT_TRUE(day->lunarDayLabel()->isHidden());
            }
        }
    }
    // The title follows the scrolling: the last section visited above was December 2100.
    EXPECT_TRUE(driver.exists("12月 2100年"));
}

TEST_F(CJCalendarViewControllerTest, ConfirmHandsOverTheDayInTheFormItWasChosen) {
    auto owner = std::make_shared<PickerOwner>();
    auto picker = openPicker(owner, {"2016", "3", "5"});
    EXPECT_EQ(selected(*picker), (std::vector<ui::IndexPath>{{kMarch2016, 6}}));
    EXPECT_TRUE(driver.exists("3月 2016年"));
    EXPECT_EQ(picker->showTimeView().headerName, "丙申猴年 正月廿七 星期六");

    // A blank square before the 1st takes no tap.
    const auto blank = cell(*picker, kMarch2016, 0);
    ASSERT_TRUE(blank && blank->isHidden());
    // Taps at a position, because the hidden square itself is not something a finger could hit.
    driver.fingerTap(blank->convertPoint_toView({10, 10}, nullptr));
    EXPECT_EQ(selected(*picker), (std::vector<ui::IndexPath>{{kMarch2016, 6}}));

    driver.tap("确定");
    // A day set by code comes back with two digits, even though "3" and "5" were passed in.
    // Confirming also closes the picker.
    EXPECT_EQ(owner->picked, (std::vector<std::vector<std::string>>{{"2016", "03", "05"}}));
    EXPECT_FALSE(owner->presentedViewController());

    picker = openPicker(owner, {"2016", "03", "05"});
    driver.tap(cell(*picker, kMarch2016, 11));  // 10 March
    EXPECT_EQ(picker->showTimeView().yearText, "2016");
    EXPECT_TRUE(owner->presentedViewController()) << "a tap on a day keeps the picker open";
    driver.tap("确定");
    // A day tapped in the grid is handed over without padding, so receivers must accept both "03"
    // and "3".
    EXPECT_EQ(owner->picked.back(), (std::vector<std::string>{"2016", "3", "10"}));
}

TEST_F(CJCalendarViewControllerTest, CancelAndAnOwnerWithoutTheOperationReportNothing) {
    auto owner = std::make_shared<PickerOwner>();
    auto picker = openPicker(owner, {"2016", "03", "05"});
    // Another day is chosen before cancelling, so the test shows that a changed selection is
    // dropped too.
    driver.tap(cell(*picker, kMarch2016, 11));
    driver.tap("取消");
    EXPECT_TRUE(owner->picked.empty());
    EXPECT_FALSE(owner->presentedViewController());

    // The delegate is passed as a plain view controller, so the missing operation can only be
    // discovered while running. Confirming then must neither fail nor close the picker.
    auto silent = std::make_shared<SilentOwner>();
    openPicker(silent, {"2016", "03", "05"});
    driver.tap("确定");
    EXPECT_TRUE(silent->presentedViewController()) << "nobody to tell: the picker stays";
}

TEST_F(CJCalendarViewControllerTest, TodayIsTheLocalDayEvenBeforeGreenwichReachesIt) {
    struct Case {
        double shanghaiHour;
        std::vector<std::string> expected;
    };
    // The test day starts 2026-03-02 10:00 in Shanghai; 03:00 there is still 1 March in GMT.
    const Case cases[] = {
        {3, {"2026", "03", "02"}}, {12, {"2026", "03", "02"}}, {23.5, {"2026", "03", "02"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shanghaiHour);
        // The start time is 10:00 in Shanghai, so the wanted hour is reached by the difference:
        // hour 3 is seven hours back, 19:00 GMT on the day before, and 23.5 is 13.5 hours ahead.
        clock().set(kTestStartTime + (c.shanghaiHour - 10) * 3600);
        // A new owner for each case keeps the count of picked days at exactly one.
        auto owner = std::make_shared<PickerOwner>();
        openPicker(owner, {"2016", "03", "05"});
        driver.tap("今日");
        EXPECT_TRUE(owner->presentedViewController());
        driver.tap("确定");
        ASSERT_EQ(owner->picked.size(), 1u);
        EXPECT_EQ(owner->picked[0], c.expected);
    }

    // Opened with no day: the local day too.
    clock().set(kTestStartTime - 8 * 3600);  // 02:00 in Shanghai
    auto owner = std::make_shared<PickerOwner>();
    openPicker(owner);
    driver.tap("确定");
    EXPECT_EQ(owner->picked, (std::vector<std::vector<std::string>>{{"2026", "03", "02"}}));
}

TEST_F(CJCalendarViewControllerTest, DaysThatAreNotOnTheGridChangeNothing) {
    auto owner = std::make_shared<PickerOwner>();
    auto picker = openPicker(owner, {"2016", "03", "05"});
    // None of these may move the selection: a date that does not exist, texts that are no numbers,
    // and the days directly before and after the grid's range.
    for (const std::vector<std::string>& day : std::vector<std::vector<std::string>>{{"2016", "02", "30"},
                                                                                     {"", "", ""},
                                                                                     {"abc", "1", "1"},
                                                                                     {"1969", "12", "31"},
                                                                                     {"2101", "01", "01"}}) {
        picker->setYear_month_day(day[0], day[1], day[2]);
    }
    // A device clock far outside the grid's years.
    clock().set(-86400 * 3);
    // With this clock, today has no square in the grid, so the button leaves the 5th of March
    // selected and confirmable.
    driver.tap("今日");
    EXPECT_EQ(selected(*picker), (std::vector<ui::IndexPath>{{kMarch2016, 6}}));
    driver.tap("确定");
    EXPECT_EQ(owner->picked, (std::vector<std::vector<std::string>>{{"2016", "03", "05"}}));
}

TEST_F(CJCalendarViewControllerTest, PanelAndBarSitInTheMiddleOfAPhoneScreen) {
    auto picker = openPicker(std::make_shared<PickerOwner>());
    const ui::Rect panel = picker->selectScrollView()->frame();
    EXPECT_EQ(panel, (ui::Rect{40, 167, 240, 234}));
    // The bar continues the panel without a gap: 167 + 234 = 401, with the same left edge and
    // width.
    EXPECT_EQ(picker->decisionView()->frame(), (ui::Rect{40, 401, 240, 47.5}));
}

}  // namespace
}  // namespace parlivo::testing
