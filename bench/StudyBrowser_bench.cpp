// Swiping through a built book of 120 content pages in the study screen's page browser: each
// page change reads three pictures and the new centre page's hot-spot, menu, translation,
// grammar and new-word files on the calling (main) thread, and rebuilds the layer buttons.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/Sandbox.h"
#include "platform/ui/Screen.h"
#include "study/BookStudyViewModel.h"
#include "study/ImageBrowerView.h"
#include "tests/support/BookPackageBuilder.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBookCode = "B120";
constexpr int kPages = 120;

// A sandbox holding the built book, made once and removed at exit.
bool prepareBook() {
    static const bool ready = [] {
        char pattern[] = "/tmp/parlivo-bench-browser-XXXXXX";
        if (!mkdtemp(pattern)) {
            return false;
        }
        static const std::string home = pattern;
        std::atexit([] { fs::remove_all(home); });
        Sandbox::setUp(home);
        testing::BookPackageBuilder book(kBookCode);
        book.covers(2).contentPages(kPages).appends(2).pictureSize(1000, 1400);
        for (int module = 0; module < kPages / 10; ++module) {
            const int first = module * 10 + 1;
            book.module("MODULE " + std::to_string(module + 1), first, first + 9)
                .unit("Unit 1", first, first + 4, "First")
                .unit("Unit 2", first + 5, first + 9, "Second");
        }
        for (int page = 2; page <= kPages; ++page) {
            const std::string id = std::to_string(page);
            book.page(page)
                .clickRead("c" + id + "a", {80, 120, 400, 60}, "a" + id)
                .clickRead("c" + id + "b", {80, 220, 400, 60}, "b" + id)
                .translation("t" + id, {100, 400, 500, 80}, "译文" + id)
                .grammar("g" + id, {60, 600, 500, 60}, "语法" + id)
                .word(testing::WordEntry("word" + id).at({120, 800, 90, 40}).entry("word" + id))
                .menu(testing::Menu("m" + id, 900, 80).audio("播放录音", "m" + id + ".mp3"));
        }
        book.write();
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
