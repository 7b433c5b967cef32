/*
 * Times the tap on a class's records tab until the screen shows the reply, for a student's chart
 * and for a teacher's list. Each entry point signs in with a role, registers two responders that
 * take turns on the fixture server, and then calls one template that opens the class, finds the
 * tab's root controller and runs the timed taps. Sign-in and responders come first because the
 * class is opened for whoever is signed in. A value read back from the screen tells the two
 * replies apart.
 */
#include "bench/LearningRecordBench.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "bench/ScreenBench.h"
#include "classes/ClassOfLearningRecordController.h"
#include "classes/ClassTabBarController.h"
#include "classes/StudyRecordsOfTeacherController.h"
#include "fixtures/replies/ClassReplies.h"
#include "fixtures/replies/LearningRecordReplies.h"
#include "platform/ui/TabBar.h"

namespace parlivo::bench {

namespace {

using testing::ReceivedRequest;
namespace ClassReplies = testing::ClassReplies;
namespace LearningRecordReplies = testing::LearningRecordReplies;

constexpr std::int32_t kChartStudentId = 1001;
constexpr std::int32_t kMinute = 60000;

// `count` daily rows of one student, the first day with `firstAudioMinutes` of audio.
testing::FixtureServer::Responder daysOfRecords(std::int32_t userId, int count, int firstAudioMinutes) {
    std::vector<LearningRecordReplies::Student> days;
    days.reserve(static_cast<std::size_t>(count));
    for (int day = 0; day < count; ++day) {
        // Day 0 carries audio alone: a start of 37 gives 37 * 60000 = 2220000 and 38 gives
        // 2280000, the other four values being 0.
        days.emplace_back(userId, "李雷", "S001", (firstAudioMinutes + day % 20) * kMinute,
                          (day % 7) * kMinute, (day % 5) * kMinute, (day % 3) * kMinute,
                          (day % 11) * kMinute);
    }
    // Built once, before any tap is timed, so that serving a request costs no more than returning
    // the finished page.
    const auto reply = LearningRecordReplies::recordPage(days, 1, count);
    return [reply](const ReceivedRequest&) { return reply; };
}

testing::FixtureServer::Responder studentsOf(int count) {
    return [students = LearningRecordReplies::numberedStudents(count)](const ReceivedRequest& request) {
        return LearningRecordReplies::recordPage(students, LearningRecordReplies::pageOf(request));
    };
}

// Opens the class for the signed-in user and times its records tab, whose root is a `Screen`.
template <class Screen>
void timeRecordsTab(benchmark::State& state, ScreenBench& bench,
                    const std::function<std::int64_t(const Screen&)>& shown,
                    const std::function<void()>& beforeTaps = nullptr) {
    const auto tabBar = bench.openClass(ClassReplies::classObject(4, "一班"));
    // The cast gives null unless the root controller is a `Screen`, so the type must match the
    // signed-in role: the lambda below dereferences it.
    const auto screen = std::dynamic_pointer_cast<Screen>(tabBar->navLearning()->viewControllers().front());
    const auto tabs = tabBar->tabBar()->buttons();
    if (beforeTaps) {
        beforeTaps();
    }
    timeTapToSnapshot(state, bench, tabs.at(0), tabs.at(3), [screen, shown] { return shown(*screen); });
}

}  // namespace

void timeLearningRecordChart(benchmark::State& state, ScreenBench& bench, int days,
                             const std::function<void()>& beforeTaps) {
    ClassReplies::signIn(kChartStudentId, ClassReplies::kStudentRole, "李雷");
    bench.server().on(
        "POST", ScreenBench::apiPath(endpoint::kLearningRecords),
        byTurns(daysOfRecords(kChartStudentId, days, 37), daysOfRecords(kChartStudentId, days, 38)));
    timeRecordsTab<ClassOfLearningRecordController>(
        state, bench,
        [](const ClassOfLearningRecordController& chart) {
            const auto& row = chart.modelOfLearningRecords();
            // -1 means no row yet; the served audio is never negative, so the two cannot be
            // confused.
            return row ? row->audio() : -1;
        },
        beforeTaps);
    state.counters["rows"] = days;
}

void timeTeacherLearningRecordList(benchmark::State& state, ScreenBench& bench, int students) {
    ClassReplies::signIn(1001, ClassReplies::kTeacherRole, "王");
    // For 40 students the totals are 40 and 41, which differ even where the visible rows do not.
    bench.server().on("POST", ScreenBench::apiPath(endpoint::kLearningRecords),
                      byTurns(studentsOf(students), studentsOf(students + 1)));
    timeRecordsTab<StudyRecordsOfTeacherController>(
        state, bench, [](const StudyRecordsOfTeacherController& list) { return list.total(); });
}

}  // namespace parlivo::bench
