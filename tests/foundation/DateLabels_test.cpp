/*
 * Checks the date texts shown to the user: the Monday to Sunday range around a day, and titles
 * that depend on a view type. View type 1 gives the week range, 2 the month, and the other values
 * tried give the full date.
 */
#include "foundation/text/DateLabels.h"

#include <gtest/gtest.h>

#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class DateLabelsTest : public testing::SandboxTest {};

TEST_F(DateLabelsTest, WeekRunsFromMondayToSunday) {
    const std::pair<const char*, const char*> cases[] = {
        {"2016-05-04", "2016-05-02－2016-05-08"},  // Wednesday
        {"2016-05-02", "2016-05-02－2016-05-08"},  // Monday
        {"2016-05-07", "2016-05-02－2016-05-08"},  // Saturday
        {"2016-05-01", "2016-05-02－2016-05-08"},  // a Sunday belongs to the week after it
        {"2016-12-31", "2016-12-26－2017-01-01"},  // into the next year
        {"2017-01-01", "2017-01-02－2017-01-08"},
        {"2016-03-01", "2016-02-29－2016-03-06"},  // back into a leap February
    };
    // A Sunday's range does not contain that Sunday: 2016-12-31 gives a week ending on 2017-01-01,
    // yet 2017-01-01 itself gives the week from 2017-01-02.
    for (const auto& [date, range] : cases) {
        EXPECT_EQ(weekRangeOfDate(date), range) << date;
    }
}

TEST_F(DateLabelsTest, TextThatIsNotADayGivesNoRange) {
    // 2016-02-30 has the right shape but is no real day; it must be refused, not rolled over into
    // March.
    for (const char* text : {"", "2016/05/04", "2016-02-30", "today"}) {
        EXPECT_EQ(weekRangeOfDate(text), "") << text;
    }
}

TEST_F(DateLabelsTest, TitlesByViewType) {
    struct Case {
        const char* date;
        int viewType;
        const char* title;
    };
    const Case cases[] = {
        {"2016-01-20", 2, "日期：2016-01"},          {"2016-10-03", 2, "日期：2016-10"},
        {"2016-12-09", 2, "日期：2016-12"},          {"2016-1-09", 2, "日期：2016-01"},
        {"2016-05-04", 1, "2016-05-02－2016-05-08"}, {"2016-10-03", 0, "日期：2016-10-03"},
        {"2016-10-03", 5, "日期：2016-10-03"},
    };
    // The month is padded to two digits, so "2016-1-09" becomes 2016-01; taking the first seven
    // characters would give "2016-1-". The week title carries no prefix.
    for (const auto& c : cases) {
        EXPECT_EQ(dateTitleWithViewType(c.date, c.viewType), c.title) << c.date << " " << c.viewType;
    }
}

}  // namespace
}  // namespace parlivo
