// The voice screen's automatic flow: where it starts, what each mode does at each sentence, how
// it moves on and everything that stops it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/GCDTimerManager.h"
#include "platform/core/DispatchQueue.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/Application.h"
#include "tests/voice/VoiceScreenTest.h"
#include "voice/BestScoreView.h"

namespace parlivo {
namespace {

using ::testing::Contains;

// Runs the screen's automatic flow on a driven clock and compares what reached the evaluator and
// the player. A test writes a book, opens a mode, scripts the readings it expects, taps start and
// moves the clock; evaluated() and played() then turn the two call logs into sentences and rows.
// Readings are scripted before the flow asks for them, in the order in which it will record.
class VoiceEvalFlowTest : public testing::VoiceScreenTest {
  protected:
    // The evaluator is a shared instance, so its log can already hold calls; counting starts after
    // the base set-up.
    void SetUp() override {
        VoiceScreenTest::SetUp();
        forgetCalls();
    }

    // Reads only the calls made from now on.
    void forgetCalls() {
        // The two logs are reset differently: the evaluator's keeps its calls and is read from
        // this position on, while the player's is emptied. The position must not outlive a
        // clearing of the evaluator's log, or evaluated() would start its range past the end.
        evaluatorCallsBefore = SpeechEvaluator::sharedInstance().callLog().calls().size();
        AudioPlayer::callLog().clear();
    }

    // The sentences evaluated so far, in order.
    std::vector<std::string> evaluated() const {
        std::vector<std::string> texts;
        const auto calls = SpeechEvaluator::sharedInstance().callLog().calls();
        for (const auto& call :
             std::vector(calls.begin() + static_cast<std::ptrdiff_t>(evaluatorCallsBefore), calls.end())) {
            const std::string prefix = "SpeechEvaluator.startListening(";
            if (call.starts_with(prefix)) {
                // Cuts off the prefix and the closing parenthesis. For "Sentence one." the call
                // has 45 characters and the prefix 31, so 45 - 31 - 1 leaves the 13 of the
                // sentence.
                texts.push_back(call.substr(prefix.size(), call.size() - prefix.size() - 1));
            }
        }
        return texts;
    }
    // The rows whose reference audio played so far, in order.
    std::vector<int> played() const {
        std::vector<int> rows;
        for (const auto& call : AudioPlayer::callLog().calls()) {
            for (std::size_t row = 0; row < screen->voices().size(); ++row) {
                // A play call is matched to its row by the path of the sound file, so playing any
                // other file, such as a recorded reading, adds no row. Rows need distinct paths: a
                // shared one would be listed once for each row that has it.
                if (call == "AudioPlayer.play(" + screen->voices()[row]->soundFilePath + ")") {
                    rows.push_back(static_cast<int>(row));
                }
            }
        }
        return rows;
    }
    // The row must be 0 to 4, as there are five words; tests with longer books compare counts
    // instead of texts.
    static std::string text(int row) {
        static const char* const kWords[] = {"one", "two", "three", "four", "five"};
        return std::string("Sentence ") + kWords[row] + ".";
    }
    std::size_t evaluatorCallsBefore = 0;

    static void scriptScores(int count) {
        for (int i = 0; i < count; ++i) {
            scriptScore(4);
        }
    }
};

TEST_F(VoiceEvalFlowTest, TheFlowStartsWhereTheModeSays) {
    struct Case {
        const char* mode;
        int openRow;  // -1: none
        std::vector<std::string> evaluated;
        std::vector<int> played;
    };
    const std::vector<Case> cases{
        {"跟读", -1, {}, {0}},         // follow-read listens first
        {"自读", 2, {text(2)}, {}},    // from the open row, reading at once
        {"背课文", 2, {text(0)}, {}},  // recite always from the top
    };
    writeBook(sentences(5));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mode);
        open(test.mode);
        // -1 leaves the rows as opening the mode left them.
        if (test.openRow >= 0) {
            openRow(test.openRow);
        }
        // Comes after opening the screen and the row, so that neither they nor the previous case
        // count towards this one.
        forgetCalls();
        scriptScores(1);
        tapStart();
        EXPECT_TRUE(screen->isInAction());
        EXPECT_EQ(screen->toolbar()->playImageView()->image()->name(), "暂停-按钮");
        EXPECT_TRUE(startText().starts_with("暂停"));
        driver.advanceClock(0.55);  // past the 0.5 s before recording, before a follow-read records
        EXPECT_EQ(evaluated(), test.evaluated);
        EXPECT_EQ(played(), test.played);
        // The same button pauses a running flow, here just after the first step has begun.
        tapStart();
        EXPECT_FALSE(screen->isInAction());
        EXPECT_TRUE(startText().starts_with("开始"));
        EXPECT_EQ(screen->toolbar()->playImageView()->image()->name(), "fragment_gd_auto_play");
        // The screen is dismissed and the animation settled before the next case opens its own.
        host->dismissViewControllerAnimated_completion(false);
        driver.settle();
    }
}

TEST_F(VoiceEvalFlowTest, EachModeReadsEverySentenceToTheLastAndStops) {
    struct Case {
        const char* mode;
        std::vector<std::string> evaluated;
        std::vector<int> played;
    };
    const std::vector<Case> cases{
        {"跟读", {text(0), text(1), text(2)}, {0, 1, 2}},
        {"自读", {text(0), text(1), text(2)}, {}},
        {"背课文", {text(0), text(1), text(2)}, {}},
    };
    writeBook(sentences(3));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mode);
        open(test.mode);
        forgetCalls();
        scriptScores(3);
        tapStart();
        // Fifteen seconds of driven time cover three sentences, including the reference audio that
        // follow-read plays before each reading. The tips are gathered on the way, as the one
        // about the stop comes at the end.
        const auto tips = tipsDuring(15);
        // Comparing whole lists also catches a sentence skipped, repeated or read out of order.
        EXPECT_EQ(evaluated(), test.evaluated);
        EXPECT_EQ(played(), test.played);
        EXPECT_THAT(tips, Contains("自动模式已停止"));
        EXPECT_FALSE(screen->isInAction());
        EXPECT_EQ(startText(), std::string("开始") + test.mode);
        host->dismissViewControllerAnimated_completion(false);
        driver.settle();
    }
}

TEST_F(VoiceEvalFlowTest, InADialogueTheUserReadsTheChosenRoleAndHearsTheOthers) {
    // The roles alternate, so role 1 owns rows 1 and 3 and role 0 owns rows 0 and 2.
    writeBook(testing::VoiceData()
                  .role("Li Ming")
                  .role("Ms Zhou")
                  .sentence(0, "Sentence one.")
                  .sentence(1, "Sentence two.")
                  .sentence(0, "Sentence three.")
                  .sentence(1, "Sentence four."));
    open("对话");
    ASSERT_TRUE(driver.exists("选择角色"));
    const auto buttons = driver.findAllByKind<ui::Button>();
    for (const auto& button : buttons) {
        // The width picks out the buttons of the role grid, since a tag alone could also match a
        // button elsewhere on the screen.
        if (button->tag() == 1 && button->frame().size.width == 60) {
            driver.tap(button);
        }
    }
    driver.tap(driver.findAll("Ms Zhou").back());  // the confirm button shows the chosen name
    ASSERT_FALSE(driver.exists("选择角色"));
    EXPECT_EQ(screen->roleId(), 1);
    EXPECT_TRUE(cell(1)->isMyRole());
    EXPECT_FALSE(cell(0)->isMyRole());

    // Outside the flow a dialogue row does not record.
    openRow(1);
    driver.tap(cell(1)->voiceBtn());
    EXPECT_THAT(tipsDuring(0.1), Contains("请点击左下角开始对话"));
    EXPECT_TRUE(evaluated().empty());

    // Two scores are enough: from row 1 on, the user reads rows 1 and 3, and row 2 is heard.
    scriptScores(2);
    tapStart();
    tipsDuring(15);
    EXPECT_EQ(evaluated(), (std::vector<std::string>{text(1), "Sentence four."}));
    EXPECT_EQ(played(), (std::vector<int>{2}));  // row 1 was open, so the flow began there
}

TEST_F(VoiceEvalFlowTest, OneSilentReadingMovesOnAndTwoStopTheFlow) {
    struct Case {
        const char* name;
        std::vector<bool> silent;  // the readings in order, as many as are made
        std::size_t evaluations;
    };
    const std::vector<Case> cases{
        {"one silent reading", {true, false, false, false}, 4},
        {"a reading with volume between", {true, false, true, false}, 4},
        {"two in a row stop on the second sentence", {true, true}, 2},
    };
    writeBook(sentences(4));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        open("自读");
        forgetCalls();
        for (const bool silent : test.silent) {
            silent ? scriptSilence() : scriptScore(4);
        }
        tapStart();
        const auto tips = tipsDuring(20);
        // The tip about the stop appears in all three cases, so it is the number of evaluations
        // that tells a run to the end (4) from an early stop (2). In the second case two readings
        // are silent but not in a row: the scored one between them starts the count again.
        EXPECT_EQ(evaluated().size(), test.evaluations);
        EXPECT_THAT(tips, Contains("自动模式已停止"));
        EXPECT_FALSE(screen->isInAction());
        host->dismissViewControllerAnimated_completion(false);
        driver.settle();
    }
}

TEST_F(VoiceEvalFlowTest, WithoutAutomaticRecordingEachRowWaitsForTheMicrophone) {
    writeBook(sentences(3));
    // With automatic recording off, the flow opens a row and then waits for a tap on its
    // microphone.
    VoiceSettings::sharedSettings()->settings().autoRecord = false;
    open("自读");
    tapStart();
    driver.advanceClock(5);
    EXPECT_TRUE(evaluated().empty());
    // Waiting counts as running: five seconds without a reading do not stop the flow.
    EXPECT_TRUE(screen->isInAction());
    scriptScore(4);
    driver.tap(cell(0)->voiceBtn());
    driver.advanceClock(3);
    // Still one evaluation after the move to row 1, so the tap recorded row 0 and did not switch
    // automatic recording back on.
    EXPECT_EQ(evaluated(), (std::vector<std::string>{text(0)}));
    EXPECT_EQ(screen->previousOpenedCell(), 1);  // moved on, waiting again
    EXPECT_TRUE(screen->isInAction());
}

// A stop and a quick start used to let the first run's wait record in the second run.
TEST_F(VoiceEvalFlowTest, AStopAndRestartWithinADelayGivesOneStepPerRow) {
    writeBook(sentences(3));
    VoiceSettings::sharedSettings()->settings().recordInterval = 2;  // 1.5 s before recording
    open("自读");
    tapStart();
    driver.advanceClock(0.2);
    // Two taps with no clock time between them: the first stops the run, the second starts a new
    // one while the old wait would still be pending.
    tapStart();
    tapStart();
    // The clock now stands at 1.6 s. The first run's wait would have ended at 1.5 s, the second's
    // ends at 1.7 s, so a recording here could come only from the stopped run.
    driver.advanceClock(1.4);
    EXPECT_TRUE(evaluated().empty()) << "the first run's wait did nothing";
    scriptScores(3);
    // At 1.8 s the second run's wait is over and its first reading has begun.
    driver.advanceClock(0.2);
    EXPECT_EQ(evaluated(), (std::vector<std::string>{text(0)}));
    tipsDuring(15);
    // One evaluation per row to the end: no second chain of steps ran beside the first.
    EXPECT_EQ(evaluated(), (std::vector<std::string>{text(0), text(1), text(2)}));
}

TEST_F(VoiceEvalFlowTest, DelaysChangedInTheSettingsApplyFromTheNextStep) {
    writeBook(sentences(3));
    open("自读");
    scriptScores(3);
    tapStart();
    driver.advanceClock(0.55);
    ASSERT_EQ(evaluated().size(), 1U);
    // Changed while the first sentence is being recorded, so the step that follows is the first to
    // use it.
    VoiceSettings::sharedSettings()->settings().contextInterval = 2;  // 1.5 s to the next row
    // Waits for the end of the recording rather than a fixed time, because the 1.5 s are measured
    // from the result; 5 s is the limit.
    driver.advanceClockUntil([] { return !SpeechEvaluator::sharedInstance().isListening(); }, 5);
    driver.advanceClock(1.6);  // the result, then 1.5 s: the next row opens, 0.5 s before it records
    EXPECT_EQ(screen->previousOpenedCell(), 1);
    // 1.6 s falls between the opening of row 1 at about 1.5 s and its recording at about 2 s, so
    // the count is still 1.
    EXPECT_EQ(evaluated().size(), 1U);
}

TEST_F(VoiceEvalFlowTest, UserActionsAndSystemEventsStopTheFlow) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool stops;
    };
    const std::vector<Case> cases{
        {"dragging the sentences",
         [this] {
             driver.scroll(screen->voiceTableView(), {0, 30});
         },
         true},
        {"resigning active",
         [] { NotificationCenter::defaultCenter().post(ui::kApplicationWillResignActiveNotification); },
         true},
        {"the best scores", [this] { driver.tap("最好纪录"); }, true},
        {"the settings drawer", [this] { screen->toggleRightSide(); }, true},
        {"tapping another sentence", [this] { driver.tap(cell(2)); }, true},
        {"no network", [] { ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kNotReachable); },
         true},
        {"mobile data",
         [] { ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWWAN); }, false},
        {"an unknown network", [] { ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kUnknown); },
         false},
    };
    writeBook(sentences(10));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The monitor is shared and keeps the status set by an earlier case; starting from Wi-Fi
        // makes each network case a real change.
        ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWiFi);
        open("自读");
        tapStart();
        // At 0.1 s the flow is still in the wait before its first recording, so the action meets a
        // pending step.
        driver.advanceClock(0.1);
        test.act();
        driver.settle();
        EXPECT_EQ(screen->isInAction(), !test.stops);
        // The running state is kept both by the screen and by the shared settings, and the two
        // must agree after a stop as well as after an event that is ignored.
        EXPECT_EQ(VoiceSettings::sharedSettings()->isInAction(), !test.stops);
        EXPECT_EQ(startText(), test.stops ? "开始自读" : "暂停自读");
        if (screen->isInAction()) {
            // The cases that do not stop the flow are paused here, so that none is dismissed while
            // running.
            tapStart();  // pause
        }
        host->dismissViewControllerAnimated_completion(false);
        driver.settle();
    }
    // The network lost says so.
    open("自读");
    tapStart();
    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kNotReachable);
    EXPECT_THAT(tipsDuring(1.5), Contains("网络中断，请检查"));
}

TEST_F(VoiceEvalFlowTest, InReciteASentenceTapIsIgnoredAndSubModesCoverTheCurrentAndLaterRows) {
    writeBook(sentences(4));
    // Without automatic recording the flow stands still on a row, so the tap and the sub-mode
    // change below meet a known state.
    VoiceSettings::sharedSettings()->settings().autoRecord = false;
    open("背课文");
    EXPECT_TRUE(driver.exists("朗读模式"));
    tapStart();
    scriptScore(4);
    driver.tap(cell(0)->voiceBtn());
    driver.advanceClock(3);
    ASSERT_EQ(screen->previousOpenedCell(), 1);
    // In 自读 a tap on another sentence stops the flow; here the flow goes on and row 1 stays open.
    driver.tap(cell(3));
    EXPECT_TRUE(screen->isInAction());
    EXPECT_EQ(screen->previousOpenedCell(), 1);

    chooseSubMode(2);
    // Row 0 has been read and keeps mode 0, while the sub-mode reaches the current row 1 and those
    // after it.
    EXPECT_EQ(cell(0)->mode(), 0);
    for (int row = 1; row < 4; ++row) {
        EXPECT_EQ(cell(row)->mode(), 2) << row;
    }
    EXPECT_THAT(driver.snapshot(), ::testing::HasSubstr("[shape z=99]"));
    tapStart();
    EXPECT_FALSE(screen->isInAction());
}

TEST_F(VoiceEvalFlowTest, ThirtySentencesRunToTheEnd) {
    writeBook(sentences(30));
    open("跟读");
    scriptScores(30);
    tapStart();
    // Runs until the flow stops by itself, with 120 s of driven time as the limit.
    driver.advanceClockUntil([this] { return !screen->isInAction(); }, 120);
    EXPECT_EQ(evaluated().size(), 30U);
    EXPECT_EQ(played().size(), 30U);
    // Rows count from 0, so 29 is the last of the thirty; it is still the opened row after the
    // stop.
    EXPECT_EQ(screen->previousOpenedCell(), 29);
}

TEST_F(VoiceEvalFlowTest, WithoutSentencesAStartLeavesTheFlowIdle) {
    writeBook(testing::VoiceData().role("Li Ming"));
    open("自读");
    tapStart();
    // With no row to step to, the tap must leave both the state and the button's text as they were
    // before.
    EXPECT_FALSE(screen->isInAction());
    EXPECT_EQ(startText(), "开始自读");
}

TEST_F(VoiceEvalFlowTest, ReleasingTheScreenStopsItsRowsTimerAndLeavesOtherScreensTimersRunning) {
    // The timer manager is shared and outlives the screen, so a released screen has to cancel its
    // own timer without touching the others.
    auto& timers = GCDTimerManager::sharedInstance();
    int otherTicks = 0;
    int rowTicks = 0;
    timers.scheduledDispatchTimerWithName_timeInterval_queue_repeats_actionOption_action(
        "another screen's", 0.1, DispatchQueue::main(), true, GCDTimerManager::kActionOptionReplace,
        [&] { ++otherTicks; });
    open("自读");
    timers.scheduledDispatchTimerWithAction([&] { ++rowTicks; });

    host->dismissViewControllerAnimated_completion(false);
    driver.settle();
    // The fixture holds the screen, its navigation and its drawer. All three are let go, and the
    // weak pointer then shows whether anything else, such as a timer's action, still keeps the
    // screen alive.
    const std::weak_ptr<VoiceEvalViewController> released = screen;
    screen.reset();
    navigation.reset();
    drawer.reset();
    ASSERT_TRUE(released.expired());
    driver.advanceClock(0.5);

    EXPECT_EQ(rowTicks, 0);
    // The other timer's ticks show that the clock and the manager were still running, so the zero
    // above means a cancelled timer and not a stalled one.
    EXPECT_GT(otherTicks, 0);
    // The action refers to a local variable of this test, so the repeating timer must be gone
    // before the test returns.
    timers.cancelTimerWithName("another screen's");
}

}  // namespace
}  // namespace parlivo
