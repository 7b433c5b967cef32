/*
 * Sets up the surroundings of one screen benchmark, puts screens into them and times taps up to
 * the snapshot that follows. The constructor works in a fixed order, from fresh single instances
 * and the main loop to the sandbox, settings, database and window, and the destructor takes these
 * apart. The two timing functions alternate an untimed step back with a timed tap, layout and
 * snapshot. The main loop is bound to the constructing thread, so taps and waits belong on that
 * thread too.
 */
#include "bench/ScreenBench.h"

#include <algorithm>
#include <atomic>

#include "api/EndpointPaths.h"
#include "api/NetworkService.h"
#include "app/AppDelegate.h"
#include "app/TabBarMainController.h"
#include "bench/BenchSandbox.h"
#include "classes/ClassTabBarController.h"
#include "fixtures/SampleServer.h"
#include "fixtures/replies/ClassReplies.h"
#include "foundation/BaseNavigationController.h"
#include "foundation/BaseViewController.h"
#include "foundation/store/DBInit.h"
#include "platform/core/DeviceSettings.h"
#include "platform/core/MainLoop.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Value.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "records/ModelClass.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::bench {

namespace {

// Bounds only the wait for a changed value in timeTapToSnapshot; waitForReplies passes no limit of
// its own. The error texts spell out 20 s, so a new value here has to be carried into them.
constexpr double kReplyLimitSeconds = 20;

}  // namespace

ScreenBench::ScreenBench(const std::string& name) {
    // Whatever an earlier benchmark of the process left goes first.
    resetSingletonsForTesting();
    MainLoop::main().bindToCurrentThread();
    if (!setUpTemporarySandbox(name)) {
        // ready_ stays false and window_ stays null, so a caller must check ready() before show,
        // which uses the window at once.
        return;
    }
    DeviceSettings::setTimeZoneId("Asia/Shanghai");
    DeviceSettings::setLocaleId("zh_CN");
    testing::SampleServer::pointSettingsAt(server_.url(""));
    DBInit::dbInit();
    ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Phone);
    // HUDs and the sign-in prompt go to the application delegate's window: this one.
    delegate_ = std::make_shared<AppDelegate>();
    window_ = ui::Window::create();
    delegate_->setWindow(window_);
    ui::Application::sharedApplication().setDelegate(delegate_);
    ready_ = true;
}

ScreenBench::~ScreenBench() {
    ui::Application::sharedApplication().setDelegate(nullptr);
    window_.reset();
    delegate_.reset();
    // The client goes before the server stops, so no transfer waits on a dead server.
    SingleInstance<NetworkService>::reset();
    server_.stop();
    resetSingletonsForTesting();
}

std::string ScreenBench::apiPath(const std::string& endpoint) {
    return "/api/v3/" + endpoint;
}

bool ScreenBench::show(std::shared_ptr<ui::ViewController> root) {
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
    return waitForReplies();
}

std::shared_ptr<TabBarMainController> ScreenBench::showMainTabBar() {
    auto tabBar = TabBarMainController::sharedMainTabBar();
    tabBar->setDelegate(std::static_pointer_cast<ui::TabBarControllerDelegate>(delegate_));
    show(tabBar);
    return tabBar;
}

std::shared_ptr<ClassTabBarController> ScreenBench::openClass(const Value& openedClass) {
    const auto host = ui::NavigationController::withRootViewController<BaseNavigationController>(
        std::make_shared<BaseViewController>());
    // The host has to be in the window before the tab bar is presented over it, and both answers
    // below are registered before that presentation sets off the requests.
    show(host);
    // Opening a class sends the study time not yet sent; its first tab asks for its details.
    server_.on("POST", apiPath(endpoint::kUploadLearningRecords), testing::Reply::envelope(true, nullptr));
    server_.on("POST", apiPath(endpoint::kClassDetails), testing::Reply::envelope(true, openedClass));
    auto tabBar = ClassTabBarController::sharedClassTabBar();
    tabBar->setModelOfClass(ModelClass::fromDictionary(openedClass));
    host->presentViewController_animated_completion(tabBar, true);
    waitForReplies();
    return tabBar;
}

bool ScreenBench::waitForReplies() {
    return testing::waitForIdle();
}

testing::FixtureServer::Responder byTurns(testing::FixtureServer::Responder first,
                                          testing::FixtureServer::Responder second) {
    // A std::function needs a copyable target and an atomic cannot be copied, so the count sits
    // behind a shared pointer; copies of the responder then also share one sequence.
    auto turns = std::make_shared<std::atomic<std::uint64_t>>(0);
    return [first = std::move(first), second = std::move(second),
            turns](const testing::ReceivedRequest& request) {
        // fetch_add gives the count before the increment: requests 0, 2 and 4 get the first reply,
        // 1, 3 and 5 the second.
        return (turns->fetch_add(1) % 2 == 0 ? first : second)(request);
    };
}

void timeTapToSnapshot(benchmark::State& state, ScreenBench& bench, const std::shared_ptr<ui::View>& away,
                       const std::shared_ptr<ui::View>& open, const ShownReply& shown) {
    std::string snapshot;
    for (auto _ : state) {
        state.PauseTiming();
        bench.driver().tap(away);
        const bool left = bench.waitForReplies();
        // Read after the wait, so that a reply the step away asked for is not taken for the tap's.
        const std::int64_t before = shown();
        state.ResumeTiming();
        bench.driver().tap(open);
        // A reply that shows the same value as before runs into the limit and counts as
        // unanswered, so successive replies must differ, as totals of 10, 20, 10 do.
        const bool answered =
            MainLoop::main().runUntil([&] { return shown() != before; }, kReplyLimitSeconds);
        bench.driver().settle();
        snapshot = bench.driver().snapshot();
        if (!left || !answered) {
            state.SkipWithError("a reply was not shown within 20 s");
            break;
        }
    }
    state.counters["snapshot_lines"] =
        static_cast<double>(std::count(snapshot.begin(), snapshot.end(), '\n'));
}

void timeTapToLocalSnapshot(benchmark::State& state, ScreenBench& bench, const std::function<void()>& reset,
                            const std::function<std::shared_ptr<ui::View>()>& open) {
    std::string snapshot;
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        const bool ready = bench.waitForReplies();
        // Looked up after the reset has settled, because the reset may replace views and an
        // earlier target could belong to the old screen.
        const auto target = open();
        if (!ready || !target) {
            state.SkipWithError("the screen was not put back within 20 s");
            break;
        }
        state.ResumeTiming();
        bench.driver().tap(target);
        const bool shown = bench.waitForReplies();
        bench.driver().settle();
        snapshot = bench.driver().snapshot();
        if (!shown) {
            state.SkipWithError("the screen did not settle within 20 s");
            break;
        }
    }
    // Counts the newlines of the last snapshot; 0 when the loop stopped before taking one.
    state.counters["snapshot_lines"] =
        static_cast<double>(std::count(snapshot.begin(), snapshot.end(), '\n'));
}

}  // namespace parlivo::bench
