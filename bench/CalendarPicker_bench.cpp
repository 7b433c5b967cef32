// The date picker of the learning records: opening it on a day (the month grid of 1,572 months
// from 1970 to 2100, laid out from the months' week counts, the day selected and centred, the
// cells on screen built), and scrolling the grid from January 1970 to December 2100 a
// screenful at a time, as a finger would, each step laid out with its new cells and headers.
#include <algorithm>
#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/BenchSandbox.h"
#include "platform/core/MainLoop.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
#include "records/calendar/CJCalendarViewController.h"
#include "records/calendar/CJUseTime.h"

namespace parlivo {
namespace {

bool preparePicker() {
    static const bool ready = [] {
        if (!bench::setUpTemporarySandbox("picker")) {
            return false;
        }
        MainLoop::main().bindToCurrentThread();
        ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Phone);
        return true;
    }();
    return ready;
}

std::shared_ptr<CJCalendarViewController> openPicker() {
    auto picker = CJCalendarViewController::init();
    picker->setYear_month_day("2016", "05", "18");
    picker->view()->layoutIfNeeded();
    return picker;
}

void BM_CalendarPickerOpen(benchmark::State& state) {
    if (!preparePicker()) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    for (auto _ : state) {
        const auto picker = openPicker();
        benchmark::DoNotOptimize(picker);
    }
}
BENCHMARK(BM_CalendarPickerOpen)->Unit(benchmark::kMillisecond);

// The processor time of this thread, in seconds: a step's own cost, whatever else the machine
// runs meanwhile.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// One iteration scrolls the whole range; "per_screenful" is the mean and "slowest_screenful"
// the longest step (in this thread's processor time), in seconds.
void BM_CalendarPickerScroll1970To2100(benchmark::State& state) {
    if (!preparePicker()) {
        state.SkipWithError("could not make the sandbox");
        return;
    }
    const auto picker = openPicker();
    const auto grid = picker->selectScrollView()->monthAndDayController()->collectionView();
    const double screenful = grid->bounds().height();
    const double end = grid->contentSize().height - screenful;
    double slowest = 0;
    double screenfuls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid->setContentOffset({0, 0});
        grid->layoutIfNeeded();
        state.ResumeTiming();
        for (double offset = screenful; offset <= end + screenful; offset += screenful) {
            const double start = threadSeconds();
            grid->setContentOffset({0, std::min(offset, end)});
            grid->layoutIfNeeded();
            slowest = std::max(slowest, threadSeconds() - start);
            screenfuls += 1;
        }
    }
    int lastSection = -1;
    for (const auto& place : grid->indexPathsForVisibleItems()) {
        lastSection = std::max(lastSection, place.section);
    }
    if (lastSection != CJMonthDayViewController::kSectionCount - 1) {
        state.SkipWithError("the scroll did not reach December 2100");
    }
    state.counters["screenfuls"] = screenfuls / static_cast<double>(state.iterations());
    state.counters["per_screenful"] =
        benchmark::Counter(screenfuls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["slowest_screenful"] = slowest;
}
BENCHMARK(BM_CalendarPickerScroll1970To2100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parlivo
