// The download manager screen: opening it on a shelf of 200 downloaded books, the first of 40
// modules (the module list from the fixture server on 127.0.0.1), and the cost of one progress
// report of a module reaching its row, as the module download manager sends them from its queue.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "api/SignRequestParameters.h"
#include "download/screens/V3_DownloadManagerControl.h"
#include "download/views/V3_UnitDownloadStateCell.h"
#include "fixtures/FixtureServer.h"
#include "foundation/BaseNavigationController.h"
#include "foundation/ConfigGlobal.h"
#include "foundation/ModelUser.h"
#include "foundation/ServerSettings.h"
#include "foundation/store/DBInit.h"
#include "library/ModelBookStoreShare.h"
#include "library/ModelBookStoreUser.h"
#include "library/Resource_RecordOfKindsDownload.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/core/Settings.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Window.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;
using testing::FixtureServer;
using testing::Reply;

constexpr int kManagedBooks = 200;
constexpr int kModules = 40;
constexpr int kReports = 10000;
constexpr std::int32_t kUserId = 7;

// Book 0 is "DM0", the code whose row the progress benchmark watches.
std::string codeOf(int book) {
    return "DM" + std::to_string(book);
}

// The sandbox, the shelf and the server, made once.
struct ManagerShelf {
    // Lives as long as the static shelf, so the addresses stored in the settings stay served for
    // both benchmarks.
    FixtureServer server;

    ManagerShelf() {
        // A writable array, because mkdtemp replaces the six X's in place.
        char pattern[] = "/tmp/parlivo-bench-manager-XXXXXX";
        const std::string home = mkdtemp(pattern);
        MainLoop::main().bindToCurrentThread();
        // The home is set before the settings, tables and book folders that follow are made.
        Sandbox::setUp(home);
        auto& settings = Settings::shared();
        settings.set(kContentServerSetting, server.url("/"));
        settings.set(kPackageHostSetting, server.url(""));
        settings.set(kContentSignKeySetting, "0123456789abcdef0123456789abcdef");
        ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWiFi);
        DBInit::dbInit();
        auto user = std::make_shared<ModelUser>();
        // The same id as in the shelf rows below, so the seeded books belong to the signed-in
        // user.
        user->setUserId(kUserId);
        ConfigGlobal::sharedCofigGlobal()->setLoginUser(user);
        for (int book = 0; book < kManagedBooks; ++book) {
            const std::string code = codeOf(book);
            const std::string folder = Resource_RecordOfKindsDownload::directoryOfDownloadBookWithEid(code);
            ModelBookStoreShare row;
            row.setBookId("id-" + code);
            row.setBookCode(code);
            row.setBookName("Book " + std::to_string(book));
            row.setBookCachePath(folder);
            row.insert();
            ModelBookStoreUser shelf;
            shelf.setUserId(kUserId);
            shelf.setBookId("id-" + code);
            shelf.setBookCode(code);
            // Runs from 200 for DM0 down to 1 for DM199.
            shelf.setLastReadTime(kManagedBooks - book);  // the first book is the most recently read
            shelf.insert();
            fs::create_directories(folder);
        }
        // Holds "MODULE 1" to "MODULE 40", each at version 1; the reply wraps this object in an
        // array of one element.
        Value versions = Value::object();
        for (int module = 1; module <= kModules; ++module) {
            versions["MODULE " + std::to_string(module)] = 1;
        }
        server.on("GET", "/api/v1/books/module_version",
                  Reply::json(Value::array({Value{{"versions", versions}}})));
    }
};

// The first call builds everything; the benchmarks call it before their loops to keep that work
// untimed.
ManagerShelf& shelf() {
    static ManagerShelf made;
    return made;
}

// The screen pushed in a window, with its first book's module list shown.
struct OpenedManager {
    std::shared_ptr<ui::Window> window = ui::Window::create();
    std::shared_ptr<V3_DownloadManagerControl> screen = std::make_shared<V3_DownloadManagerControl>();

    // Shows the screen, then runs the main loop until the first section has all 40 rows, which
    // tells that the served module list has arrived. Answers false if that does not happen within
    // the limit.
    bool open() {
        window->setRootViewController(
            ui::NavigationController::withRootViewController<BaseNavigationController>(screen));
        window->makeKeyAndVisible();
        const auto& table = screen->viewDownloadManager()->detailView()->bookUnitsTableView();
        const bool shown =
            MainLoop::main().runUntil([&] { return table->numberOfRowsInSection(0) == kModules; }, 10);
        // Lays out the rows that have just arrived; the progress benchmark then asks the table for
        // the first one's cell.
        window->layoutIfNeeded();
        return shown;
    }
};

void BM_DownloadManagerOpen(benchmark::State& state) {
    shelf();
    for (auto _ : state) {
        OpenedManager manager;
        if (!manager.open()) {
            state.SkipWithError("the module list did not arrive");
            return;
        }
        state.PauseTiming();
        // Taking the screen out of the window and running what is still queued happens with the
        // clock stopped, so it neither counts as opening nor spills into the next pass.
        manager.window->setRootViewController(nullptr);
        MainLoop::main().runPending();
        state.ResumeTiming();
    }
    state.counters["books"] = kManagedBooks;
}
BENCHMARK(BM_DownloadManagerOpen)->Unit(benchmark::kMillisecond);

// Each report is handed to the main queue by the screen and again by the view, then sets the
// row's bar and text.
void BM_DownloadManagerProgressReport(benchmark::State& state) {
    shelf();
    // Opened once, outside the loop, so only the reports are timed.
    OpenedManager manager;
    if (!manager.open()) {
        state.SkipWithError("the module list did not arrive");
        return;
    }
    // Null when the table has no cell for that row or the cell is of another class; either way the
    // benchmark stops here rather than time reports that nothing shows.
    const auto row = std::dynamic_pointer_cast<V3_UnitDownloadStateCell>(
        manager.screen->viewDownloadManager()->detailView()->bookUnitsTableView()->cellForRowAtIndexPath(
            {0, 0}));
    if (!row || !row->lal_progress()) {
        state.SkipWithError("the first module's row is not on screen");
        return;
    }
    // Must name the book and module of the row fetched above, the first module of DM0.
    const std::string identity =
        Resource_RecordOfKindsDownload::identityOfUnitWithBookEid_module(codeOf(0), "MODULE 1");
    // 10,000 × 1024 = 10,240,000 bytes, so the last report of a pass, 10,000 × 1024, reaches
    // exactly the full size.
    constexpr std::int64_t kTotal = std::int64_t{kReports} * 1024;
    // Kept to check after the loop that the reports changed the row, since a report that goes
    // nowhere would look very fast.
    const std::string before = row->lal_progress()->text();
    for (auto _ : state) {
        for (int report = 1; report <= kReports; ++report) {
            manager.screen->downloadTheProgressOfTheTask_downProgressObj(identity, {report * 1024, kTotal});
        }
        // One drain may not be enough, as a report's first task queues a second. Repeating until
        // nothing ran keeps the whole cost of the reports inside the timing.
        while (MainLoop::main().runPending() > 0) {
        }
    }
    if (row->lal_progress()->text() == before) {
        state.SkipWithError("the reports did not reach the row");
    }
    state.SetItemsProcessed(state.iterations() * kReports);
    // A rate turned over, so it reads as seconds per report: a pass of 20 ms would show 2 µs.
    state.counters["per report"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kReports),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    manager.window->setRootViewController(nullptr);
    MainLoop::main().runPending();
}
BENCHMARK(BM_DownloadManagerProgressReport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parlivo
