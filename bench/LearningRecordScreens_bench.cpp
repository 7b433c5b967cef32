// The learning-record screens from the tap on the class tab bar's records tab (from its details
// tab) to the screen's first snapshot after the reply, the replies served on 127.0.0.1: a
// student's chart, the reply holding a year of daily rows (every row mapped, the first charted),
// and the teacher's list of the class's students, its first page of ten. The replies alternate
// (the first day's audio, the list's total), so each reply shows.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/ScreenBench.h"
#include "classes/ClassOfLearningRecordController.h"
#include "classes/ClassTabBarController.h"
#include "classes/StudyRecordsOfTeacherController.h"
#include "fixtures/replies/ClassReplies.h"
#include "fixtures/replies/LearningRecordReplies.h"
#include "platform/ui/TabBar.h"

namespace parlivo {
namespace {

using bench::ScreenBench;
using testing::ReceivedRequest;
namespace ClassReplies = testing::ClassReplies;
namespace LearningRecordReplies = testing::LearningRecordReplies;

constexpr int kDaysOfAYear = 365;
constexpr int kStudents = 40;
constexpr std::int32_t kMinute = 60000;

// A year of one student's daily rows, the first day with `firstAudioMinutes` of audio.
testing::FixtureServer::Responder yearOfDays(std::int32_t userId, int firstAudioMinutes) {
    std::vector<LearningRecordReplies::Student> days;
    for (int day = 0; day < kDaysOfAYear; ++day) {
        days.emplace_back(userId, "李雷", "S001", (firstAudioMinutes + day % 20) * kMinute,
                          (day % 7) * kMinute, (day % 5) * kMinute, (day % 3) * kMinute,
                          (day % 11) * kMinute);
    }
    const auto reply = LearningRecordReplies::recordPage(days, 1, kDaysOfAYear);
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
                    const std::function<std::int64_t(const Screen&)>& shown) {
    const auto tabBar = bench.openClass(ClassReplies::classObject(4, "一班"));
    const auto screen = std::dynamic_pointer_cast<Screen>(tabBar->navLearning()->viewControllers().front());
    const auto tabs = tabBar->tabBar()->buttons();
    bench::timeTapToSnapshot(state, bench, tabs.at(0), tabs.at(3),
                             [screen, shown] { return shown(*screen); });
}

void BM_LearningRecordChartOfAYearOfDailyRows(benchmark::State& state) {
    ScreenBench bench("record-chart");
    if (!bench.ready()) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    ClassReplies::signIn(1001, ClassReplies::kStudentRole, "李雷");
    bench.server().on("POST", ScreenBench::apiPath(endpoint::kLearningRecords),
                      bench::byTurns(yearOfDays(1001, 37), yearOfDays(1001, 38)));
    timeRecordsTab<ClassOfLearningRecordController>(state, bench,
                                                    [](const ClassOfLearningRecordController& chart) {
                                                        const auto& row = chart.modelOfLearningRecords();
                                                        return row ? row->audio() : -1;
                                                    });
    state.counters["rows"] = kDaysOfAYear;
}
BENCHMARK(BM_LearningRecordChartOfAYearOfDailyRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TeacherLearningRecordListPageOfTen(benchmark::State& state) {
    ScreenBench bench("teacher-records");
    if (!bench.ready()) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    ClassReplies::signIn(1001, ClassReplies::kTeacherRole, "王");
    bench.server().on("POST", ScreenBench::apiPath(endpoint::kLearningRecords),
                      bench::byTurns(studentsOf(kStudents), studentsOf(kStudents + 1)));
    timeRecordsTab<StudyRecordsOfTeacherController>(
        state, bench, [](const StudyRecordsOfTeacherController& list) { return list.total(); });
}
BENCHMARK(BM_TeacherLearningRecordListPageOfTen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace parlivo
