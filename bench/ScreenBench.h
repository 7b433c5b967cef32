// What the screen benchmarks share: the world a screen test has, and the timing of a tap to the
// screen's first snapshot after its reply. Needs the test fixtures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "fixtures/FixtureServer.h"
#include "platform/core/ValueFwd.h"
#include "platform/ui/Driver.h"

namespace parlivo {

class AppDelegate;
class ClassTabBarController;
class TabBarMainController;

namespace ui {
class View;
class ViewController;
class Window;
}  // namespace ui

namespace bench {

// A new sandbox (zh_CN, Shanghai, a phone), a fixture server on 127.0.0.1 playing the API server, the
// application delegate with its window, and a driver of that window. One lives for one
// benchmark and leaves the process's single instances fresh behind it, so each benchmark starts
// as a new launch would.
class ScreenBench {
  public:
    explicit ScreenBench(const std::string& name);
    ~ScreenBench();
    ScreenBench(const ScreenBench&) = delete;
    ScreenBench& operator=(const ScreenBench&) = delete;

    // False when the sandbox could not be made.
    bool ready() const { return ready_; }
    testing::FixtureServer& server() { return server_; }
    // "/api/v3/<endpoint>": where the server answers an API endpoint.
    static std::string apiPath(const std::string& endpoint);
    ui::Driver& driver() { return driver_; }

    // Makes the screen the window's root, shows the window and waits for what it sends.
    bool show(std::shared_ptr<ui::ViewController> root);
    // The application's main tab bar as the root, its delegate the application delegate (as at
    // launch: the tabs a signed-out user may not open ask for a sign-in).
    std::shared_ptr<TabBarMainController> showMainTabBar();
    // The class tab bar on the class (a class as the class list sends it), presented over a
    // navigation stack as a row of the class list presents it; the server answers the class's
    // details with it and accepts the study-time upload that opening a class sends.
    std::shared_ptr<ClassTabBarController> openClass(const Value& openedClass);
    // Waits until every request under way is answered and shown; false when 20 s pass first.
    bool waitForReplies();

  private:
    bool ready_ = false;
    testing::FixtureServer server_;
    std::shared_ptr<AppDelegate> delegate_;
    std::shared_ptr<ui::Window> window_;
    ui::Driver driver_;
};

// Answers by turns with the first responder's reply and the second's, so that each reply
// differs from the one before and a benchmark can tell when the screen has taken the new one.
testing::FixtureServer::Responder byTurns(testing::FixtureServer::Responder first,
                                          testing::FixtureServer::Responder second);

// What the screen shows of the last reply it took (a total, a time), cheap to read.
using ShownReply = std::function<std::int64_t()>;

// Times, per iteration, a tap on `open` to the screen's first snapshot after its reply: until
// `shown` changes, then the layout and the work the reply posted, then the snapshot. Pictures
// the rows fetch afterwards are not waited for. Before each iteration, outside the time, `away`
// is tapped and everything it started is waited for, so that every tap shows the screen anew.
void timeTapToSnapshot(benchmark::State& state, ScreenBench& bench, const std::shared_ptr<ui::View>& away,
                       const std::shared_ptr<ui::View>& open, const ShownReply& shown);

// Times, per iteration, a tap on what `open` answers to the screen's first snapshot, for a
// screen drawn from what the device holds: the tap, then everything it started (the messaging
// service's calls included), the layout and the snapshot. Before each iteration, outside the
// time, `reset` puts the screen back, so that every tap shows it anew.
void timeTapToLocalSnapshot(benchmark::State& state, ScreenBench& bench, const std::function<void()>& reset,
                            const std::function<std::shared_ptr<ui::View>()>& open);

}  // namespace bench
}  // namespace parlivo
