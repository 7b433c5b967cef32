// The learning-record screens from the tap on the class tab bar's records tab (from its details
// tab) to the screen's first snapshot after the reply, the replies served on 127.0.0.1: a
// student's chart, the reply holding a year of daily rows (the first charted), and the teacher's
// list of the class's students, its first page of ten. The replies alternate (the first day's
// audio, the list's total), so each reply shows. bench/measure_record_chart.sh grows the chart's
// reply to ten and a hundred years.
#include <benchmark/benchmark.h>

#include "bench/LearningRecordBench.h"
#include "bench/ScreenBench.h"

namespace parlivo {
namespace {

constexpr int kDaysOfAYear = 365;
constexpr int kStudents = 40;

void BM_LearningRecordChartOfAYearOfDailyRows(benchmark::State& state) {
    bench::ScreenBench bench("record-chart");
    if (!bench.ready()) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    bench::timeLearningRecordChart(state, bench, kDaysOfAYear);
}
BENCHMARK(BM_LearningRecordChartOfAYearOfDailyRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TeacherLearningRecordListPageOfTen(benchmark::State& state) {
    bench::ScreenBench bench("teacher-records");
    if (!bench.ready()) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    bench::timeTeacherLearningRecordList(state, bench, kStudents);
}
BENCHMARK(BM_TeacherLearningRecordListPageOfTen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace parlivo
