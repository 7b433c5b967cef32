// How the learning-record chart grows with the rows its reply holds, one size per process, for
// bench/measure_record_chart.sh (a process's peak memory is its own):
//     parlivo_record_chart_growth YEARS [BENCHMARK OPTIONS]   a student's chart tapped open on a
//         reply of YEARS years of daily rows (365 a year), as BM_LearningRecordChartOfAYearOfDailyRows
// Prints Google Benchmark's line for the size: the mean time of a tap to the chart's snapshot,
// the time per row of the reply (per_row), the process's resident memory once set up
// (setup_MiB: the replies the server keeps, the screens) and its peak while the taps ran
// (peak_MiB).
#include <cstring>
#include <iostream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/LearningRecordBench.h"
#include "bench/PeakMemory.h"
#include "bench/ScreenBench.h"

namespace {

constexpr const char* kChartGrowthUsage = "usage: parlivo_record_chart_growth YEARS [benchmark options]\n";
constexpr int kDaysOfAYear = 365;

void runChartGrowth(benchmark::State& state, int days) {
    parlivo::bench::ScreenBench bench("record-chart-growth");
    if (!bench.ready()) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    double setUp = 0;
    parlivo::bench::timeLearningRecordChart(state, bench, days, [&setUp] {
        parlivo::bench::resetPeakMemory();
        setUp = parlivo::bench::peakMemoryMiB();
    });
    // The time of a tap over the rows, shown with its unit ("90ns").
    state.counters["per_row"] =
        benchmark::Counter(days, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["setup_MiB"] = setUp;
    state.counters["peak_MiB"] = parlivo::bench::peakMemoryMiB();
}

}  // namespace

int main(int argc, char** argv) {
    const int years = argc >= 2 ? std::atoi(argv[1]) : 0;
    if (years <= 0) {
        std::cerr << kChartGrowthUsage;
        return 2;
    }
    const int days = years * kDaysOfAYear;
    const std::string name = "LearningRecordChartOfDailyRows/" + std::to_string(days);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [days](benchmark::State& state) { runChartGrowth(state, days); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // The benchmark's own options follow the size.
    argv[1] = argv[0];
    int remaining = argc - 1;
    benchmark::Initialize(&remaining, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
