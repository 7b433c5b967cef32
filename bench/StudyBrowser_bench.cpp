// Swiping through a built book of 120 content pages in the study screen's page browser: each
// page change reads three pictures and the new centre page's hot-spot, menu, translation,
// grammar and new-word files on the calling (main) thread, and rebuilds the layer buttons.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/BenchSandbox.h"
#include "bench/BookReading.h"
#include "platform/ui/Screen.h"
#include "study/BookStudyViewModel.h"
#include "study/ImageBrowerView.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBookCode = "B120";
constexpr int kPages = 120;

// A sandbox holding the built book, made once and removed at exit.
bool prepareBook() {
    static const bool ready = [] {
        if (!bench::setUpTemporarySandbox("browser")) {
            return false;
        }
        bench::writeBuiltBook(kBookCode, kPages);
        return true;
    }();
    return ready;
}

void BM_StudyBrowserSwipeThroughTheBook(benchmark::State& state) {
    if (!prepareBook()) {
        state.SkipWithError("could not build the book");
        return;
    }
    ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Tablet);
    const auto model = std::make_shared<BookStudyViewModel>("1", kBookCode);
    const auto browser = ImageBrowerView::create({0, 0, 768, 896}, model, 0);
    for (auto _ : state) {
        browser->scrollBy({768, 0});  // one swipe to the next page
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["position"] = static_cast<double>(browser->curIndex());
}
BENCHMARK(BM_StudyBrowserSwipeThroughTheBook)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parlivo
