/*
 * Shows alerts through the block-based factory, presses their buttons and checks which block ran
 * and with which index. Alerts made by show() write to the shared heard_ list, so one comparison
 * covers the order, the number and the owner of the calls. The last test leaves out the presses
 * and hands the dismissal answer over directly.
 */
#include "foundation/views/UIAlertViewBlocks.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/AlertPresentation.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo {
namespace {

class UIAlertViewBlocksTest : public parlivo::testing::SandboxTest {
  protected:
    // Shows an alert whose blocks write "<name> cancel" or "<name> dismiss <index>" to heard_.
    std::shared_ptr<ui::AlertView> show(const std::string& name, std::optional<std::string> cancel,
                                        const std::vector<std::string>& others) {
        // The lambdas hold the fixture by raw pointer and the name by copy. They may run after
        // show() has returned, but not after the fixture is gone.
        return UIAlertViewBlocks::
            showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
                name, "", std::move(cancel), others,
                [this, name](int index) { heard_.push_back(name + " dismiss " + std::to_string(index)); },
                [this, name] { heard_.push_back(name + " cancel"); });
    }
    // The wait lets work queued by the press finish, so a test may compare heard_ as soon as this
    // returns.
    void press(const std::shared_ptr<ui::AlertView>& alert, int index) {
        alert->pressButtonAtIndex(index);
        testing::waitForIdle();
    }

    std::vector<std::string> heard_;
};

TEST_F(UIAlertViewBlocksTest, TheButtonsMapToTheBlocks) {
    struct Case {
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        int pressed;
        std::string expected;
    };
    // The dismiss index is the pressed index minus one: with a cancel title, pressing 2 gives
    // "dismiss 1". The subtraction stays the same without a cancel title, so button 0 then gives
    // -1 and the cancel block is not used.
    const std::vector<Case> cases{
        {"取消", {"确定", "稍后"}, 0, "a cancel"},
        {"取消", {"确定", "稍后"}, 1, "a dismiss 0"},
        {"取消", {"确定", "稍后"}, 2, "a dismiss 1"},
        {std::nullopt, {"确定"}, 0, "a dismiss -1"},
        {std::nullopt, {"取消", "确认下载"}, 1, "a dismiss 0"},
    };
    for (const auto& test : cases) {
        // The list outlives a round; without this the second round would compare two entries with
        // one.
        heard_.clear();
        auto alert = show("a", test.cancel, test.others);
        EXPECT_TRUE(alert->isVisible());
        press(alert, test.pressed);
        EXPECT_EQ(heard_, std::vector<std::string>{test.expected}) << test.pressed;
    }
}

TEST_F(UIAlertViewBlocksTest, TwoAlertsUpAtOnceEachRunOnlyTheirOwnBlocks) {
    auto first = show("first", "取消", {"确定"});
    auto second = show("second", "取消", {"确定"});  // shown while the first is still open
    // The presses below need both alerts open, so the test stops here if the second one replaced
    // the first.
    ASSERT_EQ(ui::visibleAlerts().size(), 2U);

    press(first, 1);
    EXPECT_EQ(heard_, std::vector<std::string>{"first dismiss 0"});
    press(second, 0);
    EXPECT_EQ(heard_, (std::vector<std::string>{"first dismiss 0", "second cancel"}));
}

TEST_F(UIAlertViewBlocksTest, AbsentBlocksAreNotCalled) {
    // The first alert takes the cancel path with a null block. The second has no cancel title and
    // takes the dismiss path.
    auto alert = UIAlertViewBlocks::
        showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
            "用户名为空", "", "确定", {}, nullptr, nullptr);
    press(alert, 0);
    auto other = UIAlertViewBlocks::
        showAlertViewWithTitle_message_cancelButtonTitle_otherButtonTitles_onDismiss_onCancel(
            "", "", std::nullopt, {"好"}, nullptr, nullptr);
    press(other, 0);
    EXPECT_FALSE(other->isVisible());
}

TEST_F(UIAlertViewBlocksTest, TheDismissalAnswerRunsTheBlocksOfThatAlertOnce) {
    auto first = show("first", "取消", {"确定"});
    auto second = show("second", "取消", {"确定"});
    // This answer uses up the blocks. If they were still held, the next call would add "first
    // dismiss 0".
    UIAlertViewBlocks::alertView_didDismissWithButtonIndex(*first, 0);
    UIAlertViewBlocks::alertView_didDismissWithButtonIndex(*first, 1);  // its blocks have run
    EXPECT_EQ(heard_, std::vector<std::string>{"first cancel"});

    // An alert made elsewhere has no blocks.
    auto plain = ui::AlertView::create("", "", {}, "取消", {});
    UIAlertViewBlocks::alertView_didDismissWithButtonIndex(*plain, 0);
    EXPECT_EQ(heard_.size(), 1U);
    (void)second;
}

}  // namespace
}  // namespace parlivo
