/*
 * Checks how alert views and action sheets are shown, pressed and dismissed, by way of the list of
 * visible alerts and a delegate that writes down its calls. A press reports the click and the
 * coming dismissal at once, while the alert still counts as visible. The alert then leaves the
 * list, and the final report waits for the main loop, so tests run the pending work before they
 * look for it. Other tests cover button indices, text fields, the count of showings and the
 * description of what is on screen.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertPresentation.h"
#include "platform/ui/AlertView.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

class AlertsTest : public parlivo::testing::SandboxTest {};

// Writes down every delegate call, with whether the alert was still on screen at that moment.
class Recorder : public AlertViewDelegate, public ActionSheetDelegate {
  public:
    // One line per call, such as "clicked 1 up": the call, the button index, and whether the alert
    // was visible.
    std::vector<std::string> calls;

    void alertView_clickedButtonAtIndex(AlertView& alert, int index) override {
        note(alert, "clicked", index);
    }
    void alertView_willDismissWithButtonIndex(AlertView& alert, int index) override {
        note(alert, "willDismiss", index);
    }
    void alertView_didDismissWithButtonIndex(AlertView& alert, int index) override {
        note(alert, "didDismiss", index);
    }
    void actionSheet_clickedButtonAtIndex(ActionSheet& sheet, int index) override {
        note(sheet, "clicked", index);
    }
    void actionSheet_willDismissWithButtonIndex(ActionSheet& sheet, int index) override {
        note(sheet, "willDismiss", index);
    }
    void actionSheet_didDismissWithButtonIndex(ActionSheet& sheet, int index) override {
        note(sheet, "didDismiss", index);
    }

  private:
    // Visibility is read during the call, since it changes between the calls of one dismissal.
    // Taking the common base lets alerts and sheets share the same lines.
    void note(const AlertBase& alert, const std::string& what, int index) {
        calls.push_back(what + " " + std::to_string(index) + (alert.isVisible() ? " up" : " gone"));
    }
};

TEST_F(AlertsTest, APressRunsTheDelegateInOrderAndTheListKeepsTheAlertAliveUntilDidDismiss) {
    auto recorder = std::make_shared<Recorder>();
    std::weak_ptr<AlertView> weakAlert;
    {
        // The alert is created in an inner scope so that the test keeps only a weak pointer. From
        // there on it is the list of visible alerts that has to keep it alive.
        auto alert = AlertView::create("标题", "内容", recorder, "取消", {"确定"});
        alert->show();
        weakAlert = alert;
    }
    ASSERT_EQ(visibleAlerts().size(), 1U);
    {
        // `presented` is a strong reference, so it gets a scope of its own; if it lived on, the
        // alert could not expire at the end of the test.
        const auto presented = visibleAlerts().front();
        EXPECT_EQ(presented->kindName(), "AlertView");
        EXPECT_EQ(presented->title(), "标题");
        EXPECT_EQ(presented->message(), "内容");
        EXPECT_EQ(presented->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    }

    visibleAlerts().front()->pressButtonAtIndex(1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"clicked 1 up", "willDismiss 1 up"}));
    // The alert leaves the list as soon as the press returns, although its last report is still to
    // come from the main loop.
    EXPECT_TRUE(visibleAlerts().empty());

    MainLoop::main().runPending();
    EXPECT_EQ(recorder->calls.back(), "didDismiss 1 gone");
    EXPECT_EQ(recorder->calls.size(), 3U);
    EXPECT_TRUE(weakAlert.expired());  // nothing holds it once the dismissal is over
}

TEST_F(AlertsTest, ButtonIndicesFollowTheCancelButton) {
    auto withCancel = AlertView::create("", "", {}, "取消", {"一", "二"});
    EXPECT_EQ(withCancel->cancelButtonIndex(), 0);
    EXPECT_EQ(withCancel->numberOfButtons(), 3);
    EXPECT_EQ(withCancel->buttonTitleAtIndex(2), "二");
    // A button added later goes to the end and gets the next index: three buttons hold 0 to 2, so
    // this one is 3.
    EXPECT_EQ(withCancel->addButtonWithTitle("三"), 3);

    auto withoutCancel = AlertView::create("", "", {}, std::nullopt, {"一"});
    EXPECT_EQ(withoutCancel->cancelButtonIndex(), -1);
    EXPECT_EQ(withoutCancel->buttonTitleAtIndex(0), "一");
    // One index on each side of the valid range, which is just 0 here. Both give an empty title
    // instead of failing.
    for (const int index : {-1, 1}) {
        EXPECT_EQ(withoutCancel->buttonTitleAtIndex(index), "") << index;
    }
}

TEST_F(AlertsTest, PressesThatNoFingerCouldMakeDoNothing) {
    auto recorder = std::make_shared<Recorder>();
    auto alert = AlertView::create("", "", recorder, "取消", {});
    alert->pressButtonAtIndex(0);  // not shown yet
    alert->show();
    alert->pressButtonAtIndex(1);   // no such button
    alert->pressButtonAtIndex(-1);  // nor this
    // Runs the main loop before checking, so that a report merely delayed by one of the presses
    // would be noticed.
    MainLoop::main().runPending();
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(alert->isVisible());
}

// A delegate that closes the alert itself from its "clicked" call must not get a second round.
class ClosingDelegate : public Recorder {
  public:
    // Records the click first, then dismisses with 7, an index no button has, so that this
    // dismissal can be told from the press's own, which would carry 1.
    void alertView_clickedButtonAtIndex(AlertView& alert, int index) override {
        Recorder::alertView_clickedButtonAtIndex(alert, index);
        alert.dismissWithClickedButtonIndex_animated(7, false);
    }
};

TEST_F(AlertsTest, ADismissalFromInsideTheDelegateHappensOnce) {
    auto recorder = std::make_shared<ClosingDelegate>();
    auto alert = AlertView::create("", "", recorder, "取消", {"确定"});
    alert->show();
    alert->pressButtonAtIndex(1);
    MainLoop::main().runPending();
    // The index given from inside the click wins, and it is passed on without being checked
    // against the buttons. The press must notice that the alert is already gone; otherwise a
    // second pair of dismissal calls with index 1 would follow.
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"clicked 1 up", "willDismiss 7 up", "didDismiss 7 gone"}));
}

TEST_F(AlertsTest, ProgrammaticAndSystemDismissalsSkipTheClick) {
    auto recorder = std::make_shared<Recorder>();
    auto alert = AlertView::create("", "", recorder, "取消", {"确定"});
    alert->show();
    alert->cancelBySystem();  // the default delegate answer: dismiss with the cancel index
    MainLoop::main().runPending();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"willDismiss 0 up", "didDismiss 0 gone"}));

    // Without a delegate the alert still goes.
    auto lonely = AlertView::create("", "", {}, std::nullopt, {"好"});
    lonely->show();
    lonely->cancelBySystem();
    EXPECT_FALSE(lonely->isVisible());
}

TEST_F(AlertsTest, ADestroyedDelegateIsNotCalled) {
    auto recorder = std::make_shared<Recorder>();
    auto alert = AlertView::create("", "", recorder, "取消", {});
    alert->show();
    // Gives up the test's reference before the press, so the press meets a delegate that no longer
    // exists. The alert has to be dismissed all the same.
    recorder.reset();
    alert->pressButtonAtIndex(0);
    MainLoop::main().runPending();
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(AlertsTest, AlertsStackBottomToTopAndLeaveInAnyOrder) {
    auto first = AlertView::create("一", "", {}, "好", {});
    auto second = AlertView::create("二", "", {}, "好", {});
    first->show();
    second->show();
    first->show();  // already up: stays below
    // Reads the list afresh at each call, bottom alert first, so the same lambda serves before and
    // after the dismissal.
    auto titles = [] {
        std::vector<std::string> result;
        for (const auto& alert : visibleAlerts()) {
            result.push_back(alert->title());
        }
        return result;
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{"一", "二"}));
    // Presses the lower alert while the other lies above it; the one on top stays.
    first->pressButtonAtIndex(0);
    EXPECT_EQ(titles(), std::vector<std::string>{"二"});
}

TEST_F(AlertsTest, EveryShowingCountsAmongTheAlertsEverShownAfterItHasGoneUntilTheNextTest) {
    EXPECT_EQ(alertsEverShown(), 0U);
    auto alert = AlertView::create("一", "", {}, "好", {});
    alert->show();
    alert->show();  // already up: one showing
    auto sheet = ActionSheet::create("选择操作", {}, "取消", std::nullopt, {});
    sheet->showInView(nullptr);  // shown in nothing: not shown
    sheet->showInView(testing::makeWindow());
    // One for the alert, whose second show() changed nothing, and one for the sheet, whose call
    // without a view did not count.
    EXPECT_EQ(alertsEverShown(), 2U);

    alert->pressButtonAtIndex(0);
    sheet->dismissWithClickedButtonIndex_animated(0, false);
    MainLoop::main().runPending();
    EXPECT_TRUE(visibleAlerts().empty());
    // Dismissals do not lower the count. It tells how many showings there have been, not how many
    // alerts are up.
    EXPECT_EQ(alertsEverShown(), 2U);
    alert->show();  // again
    EXPECT_EQ(alertsEverShown(), 3U);

    // Ending and beginning the fixture by hand resets the count inside one test. SetUp() must
    // follow, because GoogleTest calls TearDown() once more after the body.
    TearDown();  // as between two tests
    SetUp();
    EXPECT_EQ(alertsEverShown(), 0U);
}

TEST_F(AlertsTest, StylesGiveTheirTextFieldsAndTheKeyboardGoesWithTheAlert) {
    struct Case {
        AlertView::Style style;
        // One entry per expected text field, true where the input is hidden; its size is also the
        // expected number of fields.
        std::vector<bool> secure;
    };
    const std::vector<Case> cases{
        {AlertView::Style::Default, {}},
        {AlertView::Style::PlainTextInput, {false}},
        {AlertView::Style::SecureTextInput, {true}},
        {AlertView::Style::LoginAndPasswordInput, {false, true}},
    };
    // The same alert goes through all the styles, so fields left over from an earlier style would
    // show in the count of subviews.
    auto alert = AlertView::create("", "输入验证信息", {}, std::nullopt, {"确定"});
    for (const auto& [style, secure] : cases) {
        alert->setAlertViewStyle(style);
        ASSERT_EQ(alert->textFields().size(), secure.size());
        for (std::size_t index = 0; index < secure.size(); ++index) {
            EXPECT_EQ(alert->textFieldAtIndex(static_cast<int>(index))->isSecureTextEntry(), secure[index]);
        }
        // The index just past the last field gives null, and for the default style that is already
        // index 0.
        EXPECT_EQ(alert->textFieldAtIndex(static_cast<int>(secure.size())), nullptr);
        EXPECT_EQ(alert->subviews().size(), secure.size());  // the former fields are gone
    }

    alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
    alert->show();
    // Keeps the field itself, so that its focus and text can still be checked once the alert has
    // left the list.
    const auto field = visibleAlerts().front()->textFields().front();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->typeText("你好"));
    EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "你好");
    alert->pressButtonAtIndex(0);
    // The field loses the focus during the press, without waiting for the main loop.
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "你好");  // still there for the delegate to read
}

TEST_F(AlertsTest, ActionSheetIndicesPutTheDestructiveButtonFirstAndTheCancelButtonLast) {
    struct Case {
        std::optional<std::string> cancel;
        std::optional<std::string> destructive;
        std::vector<std::string> others;
        std::vector<std::string> titles;
        int cancelIndex;
        int destructiveIndex;
        int firstOtherIndex;
    };
    // In the first case the destructive button takes 0, the others 1 and 2, and the cancel button
    // 3. A button that was not given has index -1 and leaves no gap: without a destructive button
    // the others start at 0.
    const std::vector<Case> cases{
        {"取消", "删除", {"拍照", "从相册中选取"}, {"删除", "拍照", "从相册中选取", "取消"}, 3, 0, 1},
        {"取消", std::nullopt, {"拍照"}, {"拍照", "取消"}, 1, -1, 0},
        {std::nullopt, "删除", {}, {"删除"}, -1, 0, -1},
        {std::nullopt, std::nullopt, {}, {}, -1, -1, -1},
    };
    for (const auto& test : cases) {
        auto sheet = ActionSheet::create("请选择", {}, test.cancel, test.destructive, test.others);
        EXPECT_EQ(sheet->buttonTitles(), test.titles);
        EXPECT_EQ(sheet->cancelButtonIndex(), test.cancelIndex);
        EXPECT_EQ(sheet->destructiveButtonIndex(), test.destructiveIndex);
        EXPECT_EQ(sheet->firstOtherButtonIndex(), test.firstOtherIndex);
    }
    // Added later: after the cancel button.
    auto sheet = ActionSheet::create("", {}, "取消", std::nullopt, {});
    EXPECT_EQ(sheet->addButtonWithTitle("拍照"), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
}

TEST_F(AlertsTest, AnActionSheetShowsFromAViewAndDismissesLikeAnAlert) {
    auto recorder = std::make_shared<Recorder>();
    auto sheet = ActionSheet::create("选择操作", recorder, "取消", std::nullopt, {"添加好友", "创建讨论组"});
    // Without a view the call does nothing, and the same sheet can still be shown properly
    // afterwards.
    sheet->showInView(nullptr);
    EXPECT_FALSE(sheet->isVisible());

    auto window = testing::makeWindow();
    sheet->showInView(window);
    ASSERT_EQ(visibleAlerts().size(), 1U);
    EXPECT_EQ(visibleAlerts().front()->kindName(), "ActionSheet");
    EXPECT_EQ(sheet->shownInView(), window);
    EXPECT_EQ(sheet->frame().maxY(), 568);  // at the bottom of the screen

    visibleAlerts().front()->pressButtonAtIndex(1);
    MainLoop::main().runPending();
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"clicked 1 up", "willDismiss 1 up", "didDismiss 1 gone"}));
}

TEST_F(AlertsTest, DescribeShowsWhatAPersonReads) {
    auto alert = AlertView::create("标题", "", {}, "取消", {"确定"});
    ViewDescription description;
    alert->describe(description);
    // The empty message adds no entry, so the texts are the title and then the buttons in index
    // order.
    EXPECT_EQ(description.texts, (std::vector<std::string>{"标题", "取消", "确定"}));
}

TEST_F(AlertsTest, ABlackSheetSaysSoAmongItsStates) {
    // The automatic and default styles add no state; the two black ones each add their own name.
    const std::vector<std::pair<ActionSheet::Style, std::vector<std::string>>> cases{
        {ActionSheet::Style::Automatic, {}},
        {ActionSheet::Style::Default, {}},
        {ActionSheet::Style::BlackTranslucent, {"blackTranslucent"}},
        {ActionSheet::Style::BlackOpaque, {"blackOpaque"}},
    };
    for (const auto& [style, states] : cases) {
        auto sheet = ActionSheet::create("选择用户类型", {}, "取消", std::nullopt, {"老师"});
        sheet->setActionSheetStyle(style);
        ViewDescription description;
        sheet->describe(description);
        // The style must leave the texts alone. The cancel button comes last here, as in the
        // sheet's button order, whereas an alert lists it first.
        EXPECT_EQ(description.texts, (std::vector<std::string>{"选择用户类型", "老师", "取消"}));
        EXPECT_EQ(description.states, states);
    }
}

}  // namespace
}  // namespace parlivo::ui
