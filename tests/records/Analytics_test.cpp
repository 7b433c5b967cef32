// The learning-time tracker over its states (idle, running, paused) on the manual clock.
#include "records/Analytics.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/store/DBInit.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "records/ModelLearningRecord.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

using testing::kTestStartTime;

// 2026-03-02 23:50 in Shanghai.
constexpr double kTenToMidnight = kTestStartTime + 13 * 3600 + 50 * 60;

// The steps below are the script language of the cases: each is a small value that
// AnalyticsTest::run turns into one call, notification or clock change.
struct Begin {
    std::uint64_t kind;
};
struct End {
    std::uint64_t kind;
};
struct ResignActive {};
struct BecomeActive {};
struct Wait {
    double seconds;
};
// The user sets the device's date: only the wall clock moves.
struct SetDate {
    double time;
};
struct SignIn {
    int userId;
};
// Sets the uploaded mark on the rows stored so far, so that a later span of the same kind and day
// meets a row already sent.
struct MarkAllUploaded {};
using Step = std::variant<Begin, End, ResignActive, BecomeActive, Wait, SetDate, SignIn, MarkAllUploaded>;

// A stored record reduced to what the cases compare. The intervals are compared exactly, which
// works because the scripts wait whole seconds.
struct Row {
    int userId;
    std::string day;
    std::uint64_t type;
    double interval;
    // False by default, so that a case names the mark just where it expects a row that was
    // uploaded.
    bool uploaded = false;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row; a
// failed comparison then prints the fields.
void PrintTo(const Row& row, std::ostream* out) {
    *out << "{" << row.userId << ", " << row.day << ", " << row.type << ", " << row.interval << ", "
         << row.uploaded << "}";
}

class AnalyticsTest : public testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        DBInit::dbInit();
    }

    // Plays one step. The last branch has no type test and stands for MarkAllUploaded, so a new
    // kind of step needs a branch of its own above it, or it would mark rows as uploaded.
    void run(const Step& step) {
        const auto analytics = Analytics::sharedInstance();
        auto& center = NotificationCenter::defaultCenter();
        std::visit(
            [&](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, Begin>) {
                    analytics->beginTrackEvent(s.kind);
                } else if constexpr (std::is_same_v<S, End>) {
                    analytics->endTrackEvent(s.kind);
                } else if constexpr (std::is_same_v<S, ResignActive>) {
                    // The tracker is not called here; it has to act on the notification itself. It
                    // was fetched at the top of the function, so it exists before the post.
                    center.post(ui::kApplicationWillResignActiveNotification);
                } else if constexpr (std::is_same_v<S, BecomeActive>) {
                    center.post(ui::kApplicationDidBecomeActiveNotification);
                } else if constexpr (std::is_same_v<S, Wait>) {
                    // Moves the date as well as the time that spans are measured by, whereas
                    // SetDate leaves the measured time alone. That difference is what the last two
                    // cases rest on.
                    clock().advance(s.seconds);
                } else if constexpr (std::is_same_v<S, SetDate>) {
                    clock().set(s.time);
                } else if constexpr (std::is_same_v<S, SignIn>) {
                    auto user = std::make_shared<ModelUser>();
                    user->setUserId(s.userId);
                    ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
                } else {
                    for (const auto& row : ModelLearningRecord::all()) {
                        row->updateByProperty_propertyValue("uploaded", true);
                    }
                }
            },
            step);
    }

    // Keeps the order of ModelLearningRecord::all(), so the expected rows of a case have to be
    // listed in that order too.
    static std::vector<Row> rows() {
        std::vector<Row> result;
        for (const auto& row : ModelLearningRecord::all()) {
            result.push_back(
                {row->userId(), row->learningDate(), row->type(), row->interval(), row->uploaded()});
        }
        return result;
    }
};

// Each case is a script and the rows it should leave. A row belongs to one user, day and kind, and
// a further span with the same three adds to it: 10 s and 20 s of kind 3 on one day make one row
// of 30.
TEST_F(AnalyticsTest, SpansAddUpPerUserKindAndDayThroughEveryState) {
    const std::string today = "2026-03-02";
    const std::string tomorrow = "2026-03-03";
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Row> expected;
    };
    // Some sums worked out: resigning after 10 s, 100 s in the background and 5 s more give 15, as
    // the pause does not count. From 23:50, 1200 s end at 00:10, and the whole span goes to the
    // new day. When kind 4 is begun during a pause, the 5 s before the return are left out and the
    // 2 s after it count. In the date cases the clock goes to 09:00 or 12:00 of the same day, so
    // the day stays and the interval is the 10 s waited.
    const std::vector<Case> cases{
        {"an end without a begin records nothing", {End{0}, Wait{5}, End{0}}, {}},
        {"a second end records nothing more",
         {Begin{0}, Wait{10}, End{0}, Wait{5}, End{0}},
         {{0, today, 0, 10}}},
        {"a begin drops the running span; an end of another kind records nothing",
         {Begin{0}, Wait{5}, Begin{4}, Wait{7}, End{4}, End{0}},
         {{0, today, 4, 7}}},
        {"an end of another kind ends the span unrecorded", {Begin{1}, Wait{5}, End{3}, End{1}}, {}},
        {"same kind and day add up; the next day has a row of its own",
         {Begin{3}, Wait{10}, End{3}, Begin{3}, Wait{20}, End{3}, Wait{86400}, Begin{3}, Wait{5}, End{3}},
         {{0, today, 3, 30}, {0, tomorrow, 3, 5}}},
        {"a span over midnight counts for the day it ends",
         {SetDate{kTenToMidnight}, Begin{1}, Wait{1200}, End{1}},
         {{0, tomorrow, 1, 1200}}},
        {"signed out spans go to user 0, later ones to the user",
         {Begin{0}, Wait{10}, End{0}, SignIn{7}, Begin{0}, Wait{20}, End{0}},
         {{0, today, 0, 10}, {7, today, 0, 20}}},
        {"time joins a row already uploaded, which stays uploaded",
         {Begin{5}, Wait{10}, End{5}, MarkAllUploaded{}, Begin{5}, Wait{4}, End{5}},
         {{0, today, 5, 14, true}}},
        {"resigning records the span so far; becoming active starts it again",
         {Begin{2}, Wait{10}, ResignActive{}, Wait{100}, BecomeActive{}, Wait{5}, End{2}},
         {{0, today, 2, 15}}},
        {"resigning without a span does not pause", {ResignActive{}, BecomeActive{}, Wait{10}, End{0}}, {}},
        {"an end while paused records nothing and the kind starts again",
         {Begin{4}, Wait{10}, ResignActive{}, End{4}, Wait{50}, BecomeActive{}, Wait{3}, End{4}},
         {{0, today, 4, 13}}},
        {"a begin while paused is begun anew when active again",
         {Begin{0}, Wait{10}, ResignActive{}, Begin{4}, Wait{5}, BecomeActive{}, Wait{2}, End{4}},
         {{0, today, 0, 10}, {0, today, 4, 2}}},
        {"a date set back mid-span records the time that passed, never less than nothing",
         {Begin{0}, SetDate{kTestStartTime - 3600}, Wait{10}, End{0}},
         {{0, today, 0, 10}}},
        {"a date set forward mid-span does not inflate it",
         {Begin{3}, SetDate{kTestStartTime + 7200}, Wait{10}, End{3}},
         {{0, today, 3, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh sandbox and database. TearDown comes first because a SetUp is
        // already in force, from GoogleTest or from the case before; GoogleTest's own TearDown
        // then matches the last SetUp.
        TearDown();
        SetUp();
        for (const auto& step : c.steps) {
            run(step);
        }
        // An expectation and not an assertion, so that a failing case does not keep the later ones
        // from running.
        EXPECT_EQ(rows(), c.expected);
    }
}

}  // namespace
}  // namespace parlivo
