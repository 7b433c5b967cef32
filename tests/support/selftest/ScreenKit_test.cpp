// The screen-test kit's own behaviours: a fault here would let screen tests pass that should
// fail, so each helper is shown catching what it is for.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "api/NetworkService.h"
#include "app/TabBarMainController.h"
#include "platform/core/BusyRegistry.h"
#include "platform/core/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/widgets/Hud.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::HasSubstr;

class ScreenKitTest : public ScreenTest {
  protected:
    CallbackOutcome<HttpReply> request(const std::string& endpoint) {
        CallbackOutcome<HttpReply> outcome;
        NetworkService::sharedNetworkService()->requestApi_parameters_success_failure_method(
            server.url(apiPath(endpoint)), Value::object(), outcome.success(), outcome.failure(), "GET");
        return outcome;
    }

    // A screen with one label, to find in snapshots and failure messages.
    void showLabel(const std::string& text) {
        auto screen = std::make_shared<ui::ViewController>();
        auto label = ui::Label::create({20, 80, 280, 21});
        label->setText(text);
        label->setAccessibilityIdentifier("title");
        screen->view()->addSubview(label);
        show(screen);
    }
};

TEST_F(ScreenKitTest, TheIdleWaitReturnsOnlyOnceTheReplyAndTheWorkItPostedHaveRun) {
    server.on("GET", apiPath("x.do"), Reply::envelope(true, "ok"));
    bool laterWorkDone = false;
    NetworkService::sharedNetworkService()->requestApi_parameters_success_failure_method(
        server.url(apiPath("x.do")), Value::object(),
        [&laterWorkDone](const auto&, const auto&) {
            // What a screen does after a reply: more work on the main queue, a turn later.
            DispatchQueue::main()->async([&laterWorkDone] {
                DispatchQueue::main()->async([&laterWorkDone] { laterWorkDone = true; });
            });
        },
        nullptr, "GET");

    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(laterWorkDone);
}

// A view that starts a request the next time it is laid out, as a cell loading its picture.
class RequestingOnLayout : public ui::View {
  public:
    using ui::View::View;
    std::function<void()> onNextLayout;

    void layoutSubviews() override {
        if (auto start = std::exchange(onNextLayout, nullptr)) {
            start();
        }
    }
};

TEST_F(ScreenKitTest, TheIdleWaitRunsTheLayoutPassAndWaitsForTheWorkItStarts) {
    server.on("GET", apiPath("x.do"), Reply::envelope(true, "ok"));
    showLabel("学校列表");
    auto view = ui::make<RequestingOnLayout>(ui::Rect{0, 0, 10, 10});
    window()->addSubview(view);
    driver.settle();
    CallbackOutcome<HttpReply> outcome;
    view->onNextLayout = [&] { outcome = request("x.do"); };
    // Marked from a posted task, so only the wait's own pass lays it out.
    DispatchQueue::main()->async([view] { view->setNeedsLayout(); });

    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(outcome.successes().size(), 1U);
}

// A view and the cell it holds laying each other out, as a row whose text wraps anew grows its
// list: the holder places the cell (marking it), and the cell, the first `growths` times it is
// laid out, grows the holder (marking it). Each exchange is one more layout pass.
class HolderView : public ui::View {
  public:
    using ui::View::View;
    std::shared_ptr<ui::View> cell;
    int layouts = 0;

    void layoutSubviews() override {
        ++layouts;
        cell->setNeedsLayout();
    }
};

class GrowingCell : public ui::View {
  public:
    using ui::View::View;
    int growths = 0;

    void layoutSubviews() override {
        if (growths > 0) {
            --growths;
            superview()->setNeedsLayout();
        }
    }
};

TEST_F(ScreenKitTest, TheIdleWaitRunsThePassesUntilNoLayoutMarksAViewAgain) {
    showLabel("学校列表");
    auto holder = ui::make<HolderView>(ui::Rect{0, 120, 320, 100});
    auto cell = ui::make<GrowingCell>(ui::Rect{0, 0, 320, 44});
    holder->cell = cell;
    holder->addSubview(cell);
    window()->addSubview(holder);
    driver.settle();
    const int before = holder->layouts;
    // Four growths: more passes than one settling of the driver runs.
    cell->growths = 4;
    cell->setNeedsLayout();

    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(cell->growths, 0);
    EXPECT_EQ(holder->layouts - before, 4);
    EXPECT_FALSE(holder->needsLayout());
    EXPECT_FALSE(cell->needsLayout());
}

// A view that marks itself each time it is laid out: its layout never agrees with itself.
class RestlessView : public ui::View {
  public:
    using ui::View::View;
    void layoutSubviews() override { setNeedsLayout(); }
};

TEST_F(ScreenKitTest, TheIdleWaitFailsNamingALayoutThatKeepsMarkingViews) {
    showLabel("学校列表");
    auto restless = ui::make<RestlessView>(ui::Rect{0, 120, 320, 100});
    window()->addSubview(restless);

    ::testing::TestPartResultArray failures;
    bool idle = true;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        idle = waitForIdle(0.2);
    }
    EXPECT_FALSE(idle);
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_THAT(
        message,
        HasSubstr("still busy: nothing counted, but the layout passes keep marking views: View (layout);"));
    EXPECT_THAT(message, HasSubstr("\"学校列表\""));

    restless->removeFromSuperview();
    ASSERT_TRUE(waitForIdle());
}

TEST_F(ScreenKitTest, TheIdleWaitFailsNamingWhoIsStillBusyAndShowingTheScreen) {
    ReplyGate gate;
    server.on("GET", apiPath("x.do"), gate.hold(Reply::envelope(true, "ok")));
    showLabel("学校列表");
    const auto outcome = request("x.do");
    const BusyCounter otherWork("the test's own work");
    otherWork.begin();

    ::testing::TestPartResultArray failures;
    bool idle = true;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        idle = waitForIdle(0.2);
    }
    EXPECT_FALSE(idle);
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_THAT(message, HasSubstr("still busy: HttpClient transfers (1), the test's own work (1);"));
    EXPECT_THAT(message, HasSubstr("\"学校列表\""));
    EXPECT_EQ(outcome.calls(), 0);

    otherWork.end();
    gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(outcome.successes().size(), 1U);
}

TEST_F(ScreenKitTest, ASettleThatLeavesWorkInFlightFailsAtItsLineNamingWhoIsBusy) {
    ReplyGate gate;
    server.on("GET", apiPath("x.do"), gate.hold(Reply::envelope(true, "ok")));
    showLabel("学校列表");
    const auto outcome = request("x.do");

    ::testing::TestPartResultArray failures;
    int settleLine = 0;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        driver.settleMidFlight();  // the test says it looks mid-flight: no failure
        settleLine = __LINE__ + 1;
        driver.settle();
    }
    ASSERT_EQ(failures.size(), 1);
    const auto& failure = failures.GetTestPartResult(0);
    EXPECT_EQ(failure.line_number(), settleLine);
    EXPECT_THAT(failure.file_name(), HasSubstr("ScreenKit_test.cpp"));
    EXPECT_THAT(failure.message(), HasSubstr("settled with work still in flight: HttpClient transfers (1)"));
    EXPECT_THAT(failure.message(), HasSubstr("\"学校列表\""));

    gate.open();
    ASSERT_TRUE(waitForIdle());
    driver.settle();  // nothing in flight: passes
    EXPECT_EQ(outcome.successes().size(), 1U);
}

TEST_F(ScreenKitTest, TheSpyRecordsPostsFromItsCreationOnAnyThreadUntilItGoes) {
    auto& center = NotificationCenter::defaultCenter();
    center.post("changed", {}, {{"n", 0}});  // before the spy: not seen
    auto spy = std::make_unique<NotificationSpy>("changed");
    center.post("changed", {}, {{"n", 1}});
    center.post("other");
    std::thread([&center] { center.post("changed", {}, {{"n", 2}}); }).join();

    ASSERT_EQ(spy->count(), 2);
    EXPECT_EQ(spy->posts()[0].userInfo["n"], 1);
    EXPECT_EQ(spy->posts()[1].userInfo["n"], 2);
    spy.reset();
    center.post("changed");  // nobody listens any more
}

TEST_F(ScreenKitTest, SnapshotMatchersReadWholeTextsTheirOrderAndAlertTitles) {
    const std::string snapshot =
        "Window (0,0,320,568)\n"
        "  Label (15,80,200,21) \"北京一中学\"\n"
        "  Label (15,110,200,21) \"say \\\"hi\\\"\"\n"
        "  Label (15,140,200,21) \"北京二中\"\n"
        "  Label (15,50,200,21) \"第一行\"\n"
        "AlertView \"提示\" \"网络不可用\" [确定]\n";
    struct Case {
        const char* name;
        ::testing::Matcher<std::string> matcher;
        bool matches;
    };
    const std::vector<Case> cases{
        {"a whole text", ShowsText("北京一中学"), true},
        {"part of a text is not the text", ShowsText("北京一中"), false},
        {"part of a text, asked for", ShowsTextContaining("北京一中"), true},
        {"quotes inside a text", ShowsText("say \"hi\""), true},
        {"an alert's message is a text", ShowsText("网络不可用"), true},
        {"in order", ShowsTextsInOrder({"北京一中学", "北京二中"}), true},
        {"out of order", ShowsTextsInOrder({"北京二中", "北京一中学"}), false},
        {"a missing one among them", ShowsTextsInOrder({"北京一中学", "上海中学"}), false},
        {"by place on screen, not by line", ShowsTextsInOrder({"第一行", "北京一中学"}), true},
        {"an alert title", ShowsAlertTitled("提示"), true},
        {"an alert message is no title", ShowsAlertTitled("网络不可用"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.matcher.Matches(snapshot), c.matches) << c.name;
    }
}

// A screen of labels, one a line 30 points apart from the top, to put in a window or present.
std::shared_ptr<ui::ViewController> labelScreen(const std::vector<std::string>& texts) {
    auto screen = std::make_shared<ui::ViewController>();
    double y = 80;
    for (const auto& text : texts) {
        auto label = ui::Label::create({20, y, 280, 21});
        label->setText(text);
        screen->view()->addSubview(label);
        y += 30;
    }
    return screen;
}

TEST_F(ScreenKitTest, TextsInOrderMayRepeatAndWhatAPresentedScreenHidesDoesNotCount) {
    const auto below = labelScreen({"甲", "乙", "甲"});
    show(below);
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        bool matches;
    };
    const Case shown[] = {
        {"a text that stands twice", {"甲", "乙", "甲"}, true},
        {"a repeat after the last", {"乙", "甲"}, true},
        {"more repeats than there are", {"甲", "甲", "甲"}, false},
        {"out of order", {"乙", "甲", "乙"}, false},
    };
    for (const auto& c : shown) {
        EXPECT_EQ(::testing::Matcher<std::string>(ShowsTextsInOrder(c.texts)).Matches(driver.snapshot()),
                  c.matches)
            << c.name;
    }

    below->presentViewController_animated_completion(labelScreen({"丙", "乙"}), false, nullptr);
    driver.settle();
    const Case presented[] = {
        {"the presented screen's texts", {"丙", "乙"}, true},
        {"a text only behind it", {"甲"}, false},
        {"behind it in order", {"甲", "乙", "甲"}, false},
    };
    for (const auto& c : presented) {
        EXPECT_EQ(::testing::Matcher<std::string>(ShowsTextsInOrder(c.texts)).Matches(driver.snapshot()),
                  c.matches)
            << c.name;
    }
    // A HUD shows what lies behind it.
    Hud::show(window(), false);
    EXPECT_THAT(driver.snapshot(), ShowsTextsInOrder({"丙", "乙"}));
}

TEST_F(ScreenKitTest, UsingADeviceSizesTheWindowToItsScreen) {
    useDevice(ui::DeviceProfile::Tablet);
    show(labelScreen({"甲"}));
    EXPECT_THAT(driver.snapshot(), ::testing::StartsWith("Window (0,0,768,1024)\n  View (0,0,768,1024)"));
}

// As at launch, the tab bar asks the application delegate: a signed-out user tapping the class
// tab is asked to sign in and stays where it was.
TEST_F(ScreenKitTest, TheTabBarKeepsTheApplicationsSignInGate) {
    const auto tabs = showInTabBar();
    const int before = tabs->selectedIndex();
    driver.tap("班级");
    EXPECT_EQ(tabs->selectedIndex(), before);
    EXPECT_THAT(driver.snapshot(), ShowsText("登录"));
}

TEST_F(ScreenKitTest, FindByIdAnswersTheKindAskedForOrSaysWhatItFound) {
    showLabel("学校列表");
    EXPECT_EQ(driver.findById<ui::Label>("title")->text(), "学校列表");
    try {
        driver.findById<ui::Button>("title");
        ADD_FAILURE() << "a label was taken for a button";
    } catch (const ui::DriverError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Label \"学校列表\""));
    }
}

TEST_F(ScreenKitTest, TheOutcomeRecordsTheLastArgumentOfEachCallFromAnyThread) {
    CallbackOutcome<std::string, int> outcome;
    const std::function<void(int, const std::string&)> success = outcome.success();
    const std::function<void(const std::string&, int)> failure = outcome.failure();
    const auto copy = outcome;  // shares the record

    success(1, "first");
    EXPECT_TRUE(copy.allOnMainThread());
    std::thread([&failure] { failure("ignored", 404); }).join();

    EXPECT_EQ(copy.calls(), 2);
    EXPECT_EQ(outcome.successes(), std::vector<std::string>{"first"});
    EXPECT_EQ(outcome.failures(), std::vector<int>{404});
    EXPECT_FALSE(outcome.allOnMainThread());
}

}  // namespace
}  // namespace parlivo::testing
