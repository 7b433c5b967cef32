/*
 * Checks alerts whose result goes to a handler given when they are shown. A press starts the
 * dismissal, and the handler runs on the next turn of the main loop, once the alert is gone. The
 * tests therefore press a button, call runPending and only then look at what was recorded. The
 * handler is released after its run, which also breaks a reference cycle through it.
 */
#include "platform/widgets/BlockAlert.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/ui/AlertPresentation.h"
#include "tests/support/SandboxTest.h"

namespace parlivo {
namespace {

class BlockAlertTest : public parlivo::testing::SandboxTest {};

TEST_F(BlockAlertTest, EachAlertRunsOnlyItsOwnHandlerAfterItIsDismissed) {
    std::vector<std::string> heard;
    // Builds a handler that logs its name, the button index and whether the alert was still up,
    // for example "delete 1 gone". The name is captured by value because the handler outlives this
    // call.
    auto handlerFor = [&heard](std::string name) {
        return [&heard, name](ui::AlertView& alert, int index) {
            heard.push_back(name + " " + std::to_string(index) + (alert.isVisible() ? " up" : " gone"));
        };
    };
    BlockAlert::showWithTitle("确定要删除吗?", "", "取消", {"确定"}, handlerFor("delete"));
    BlockAlert::showWithTitle("", "确定要退出该班级？", "取消", {"确定"}, handlerFor("leave"));
    // Showing a second alert leaves the first one up; they stack, with the oldest at the front of
    // the list.
    ASSERT_EQ(ui::visibleAlerts().size(), 2U);

    ui::visibleAlerts().front()->pressButtonAtIndex(1);  // the first alert, under the second
    EXPECT_TRUE(heard.empty());                          // not before the dismissal is over
    MainLoop::main().runPending();
    EXPECT_EQ(heard, std::vector<std::string>{"delete 1 gone"});

    // The leave alert is now the front one. Index 0 is its cancel button, and the handler runs for
    // cancel as well as for the other buttons, which count from 1.
    ui::visibleAlerts().front()->pressButtonAtIndex(0);
    MainLoop::main().runPending();
    EXPECT_EQ(heard, (std::vector<std::string>{"delete 1 gone", "leave 0 gone"}));
}

TEST_F(BlockAlertTest, TheHandlerRunsOnceAndAHandlerHoldingItsAlertDoesNotKeepItAlive) {
    int runs = 0;
    std::weak_ptr<BlockAlert> weakAlert;
    {
        // The usual slip: the handler holds its own alert.
        auto holder = std::make_shared<std::shared_ptr<BlockAlert>>();
        auto alert =
            BlockAlert::showWithTitle("", "", "取消", {}, [holder, &runs](ui::AlertView&, int) { ++runs; });
        *holder = alert;
        weakAlert = alert;
    }
    ui::visibleAlerts().front()->pressButtonAtIndex(0);
    MainLoop::main().runPending();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(weakAlert.expired());  // the handler went after it ran, and the cycle with it
}

TEST_F(BlockAlertTest, ADelegateStillHearsTheAlert) {
    struct Listener : ui::AlertViewDelegate {
        // Starts at -2, as does handled below, so the expected 0 can only come from a call.
        int dismissedWith = -2;
        void alertView_didDismissWithButtonIndex(ui::AlertView&, int index) override {
            dismissedWith = index;
        }
    };
    auto listener = std::make_shared<Listener>();
    int handled = -2;
    // Without a cancel title the first other button takes index 0 instead of 1.
    auto alert = BlockAlert::showWithTitle("", "", std::nullopt, {"好"},
                                           [&handled](ui::AlertView&, int index) { handled = index; });
    alert->setDelegate(listener);
    alert->pressButtonAtIndex(0);
    MainLoop::main().runPending();
    EXPECT_EQ(listener->dismissedWith, 0);
    EXPECT_EQ(handled, 0);
    // The test still holds the alert, so this shows that the handler is dropped after its run and
    // not merely destroyed along with the alert.
    EXPECT_FALSE(alert->hasHandler());
}

}  // namespace
}  // namespace parlivo
