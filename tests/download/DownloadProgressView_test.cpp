/*
 * Checks what two progress figures draw and how the download button that contains one of them
 * turns a numeric state into a title and a delegate call. The figures are judged by their recorded
 * draw operations, read only after the main queue has run, because a new progress value is stored
 * at once while its redraw is queued. The button is driven by taps on a root view, and a recording
 * delegate shows which operation a tap sent. Several tests depend on the gap between setting a
 * progress and the queued update that follows: reading before waitForIdle sees the old ring,
 * reading after it sees the new ring and perhaps a new state.
 */
#include "download/views/DownloadProgressView.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "download/views/ClearWedgeProgressView.h"
#include "download/views/ProgressOfDownloadView.h"
#include "foundation/views/UIColorHex.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Screen.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"

namespace parlivo::testing {
namespace {

// Twelve o'clock, as y grows downwards here. Both figures start their sector at this angle and go
// clockwise, so progress 0.25 ends near angle 0, at three o'clock.
constexpr double kTop = -std::numbers::pi / 2;
// What tap() answers when the delegate received nothing. It is lower case, so it cannot be
// mistaken for a recorded operation.
const std::string kNoOperation = "none";

// Names the operations it receives; Start-only when asked, to stand for a delegate that lacks
// the others.
class RecordingDelegate : public DownloadProgressViewDelegate {
  public:
    // Operations in order of arrival. The fixture's tap() empties this before it taps and then
    // reads the last entry.
    std::vector<std::string> calls;
    void downloadTaskWithPrepare() override { calls.push_back("Prepare"); }
    void downloadTaskWithWaiting() override { calls.push_back("Waiting"); }
    void downloadTaskWithStart() override { calls.push_back("Start"); }
    void downloadTaskWithPause() override { calls.push_back("Pause"); }
    void downloadTaskWithResume() override { calls.push_back("Resume"); }
    void downloadTaskWithEnding() override { calls.push_back("Ending"); }
    void downloadTaskWithUnZip() override { calls.push_back("UnZip"); }
    void downloadTaskWithDown() override { calls.push_back("Down"); }
    void downloadTaskWithFailed() override { calls.push_back("Failed"); }
    void downloadTaskWithDuring() override { calls.push_back("During"); }
};

// Overrides a single operation, so the others run the base class's own bodies. The count therefore
// shows both that Start arrives and that a tap in another state leaves it alone.
class StartOnlyDelegate : public DownloadProgressViewDelegate {
  public:
    int starts = 0;
    void downloadTaskWithStart() override { ++starts; }
};

// Draws a view once its queued redraw has run, and answers what it drew.
std::vector<ui::DrawOperation> drawnBy(ui::View& view) {
    // The wait has to come first: the figures queue their redraw on the main queue, and until it
    // has run the operations read below could belong to the earlier progress.
    waitForIdle();
    view.displayIfNeeded();
    return view.drawing();
}

// The sector's arc: centre, radius and end angle.
const ui::Path::Element& arcOf(const ui::DrawOperation& operation) {
    // Element 0 opens the path and element 1 is the arc. at() throws when the path is shorter, so
    // a figure without its arc fails the test instead of reading past the end.
    return operation.path.elements().at(1);
}

// Adds nothing to SandboxTest; it groups the tests of the two figures apart from those of the
// button, which need a root view and a driver.
class ProgressFigureTest : public SandboxTest {};

TEST_F(ProgressFigureTest, TheRingDrawsAGreenSectorUnderAGreyDiscWithTheTextCentred) {
    // radius is half the smaller side less 2: 40 / 2 - 2 = 18 and 100 / 2 - 2 = 48.
    struct Case {
        ui::Size size;
        double progress;
        double radius;
        std::string text;
    };
    // The percentage is rounded to a whole number, so 0.426 gives 43% and 0.999 gives 100%. The
    // unpacking text depends on the progress itself reaching 1, not on the rounded figure, which
    // is why 0.999 and 1.0 have different texts.
    const std::vector<Case> cases{
        {{40, 60}, 0, 18, "0%"},          // the smaller side sets the radius and the font
        {{100, 100}, 0.5, 48, "50%"},     // the right half
        {{100, 100}, 0.426, 48, "43%"},   //
        {{100, 100}, 0.999, 48, "100%"},  // no decimals, yet not complete
        {{100, 100}, 1.0, 48, "解压中"},  //
        {{100, 100}, 1.7, 48, "解压中"},  //
    };
    for (const auto& [size, progress, radius, text] : cases) {
        SCOPED_TRACE(text);
        const auto ring = ui::make<ProgressOfDownloadView>(ui::Rect{{0, 0}, size});
        ring->setProgress(progress);
        EXPECT_EQ(ring->progress(), progress);  // stored before the redraw runs
        const auto drawn = drawnBy(*ring);
        // Painting order, back to front: green sector, grey disc, the disc's outline, text. The
        // assertion stops the test here because the lines below index all four.
        ASSERT_EQ(drawn.size(), 4u);

        const ui::Point center{size.width / 2, size.height / 2};
        EXPECT_EQ(drawn[0].kind, ui::DrawOperation::Kind::FillPath);
        EXPECT_EQ(drawn[0].color, ui::Color::colorWithRed_green_blue_alpha(0, 1, 0, 0.8));
        EXPECT_EQ(arcOf(drawn[0]).point, center);
        EXPECT_EQ(arcOf(drawn[0]).radius, radius);
        EXPECT_EQ(arcOf(drawn[0]).startAngle, kTop);
        // At 0.5 the end is kTop + pi + 0.001, just past six o'clock. The extra 0.001 leaves a
        // sliver of arc at progress 0, and a progress of 1.7 is not clamped: its angle runs on
        // beyond a full turn.
        EXPECT_DOUBLE_EQ(arcOf(drawn[0]).endAngle, kTop + 2 * std::numbers::pi * progress + 0.001);
        EXPECT_TRUE(arcOf(drawn[0]).clockwise);

        // The disc is 3 points smaller than the sector, so only a 3-point green rim stays visible.
        // On the 100 x 100 view that is a radius of 45, with bounds {5, 5, 90, 90}.
        const double disc = radius - 3;
        EXPECT_EQ(drawn[1].kind, ui::DrawOperation::Kind::FillPath);
        EXPECT_EQ(drawn[1].path.bounds(), (ui::Rect{center.x - disc, center.y - disc, 2 * disc, 2 * disc}));
        EXPECT_EQ(drawn[1].color, UIColorHex::colorWithHex_alpha(0xF0F0F0, 1));
        EXPECT_EQ(drawn[2].kind, ui::DrawOperation::Kind::StrokePath);
        // The outline's path is one point wider than the disc, 91 against 90 on the 100 x 100
        // view, so it runs half a point outside the disc's edge.
        EXPECT_EQ(drawn[2].path.bounds().width(), 2 * disc + 1);
        EXPECT_EQ(drawn[2].color, UIColorHex::colorSeparateLine());

        // A fifth of the smaller side: 8 points on the 40 x 60 view and 20 on the 100 x 100 one.
        const double fontSize = std::min(size.width, size.height) / 100 * 20;
        const ui::Font font = ui::Font::boldSystemFontOfSize(fontSize);
        EXPECT_EQ(drawn[3].text, text);
        EXPECT_EQ(drawn[3].font, font);
        EXPECT_EQ(drawn[3].color, ui::Color::lightGrayColor());
        // The rectangle is as wide as the measured text and shares the view's centre on both axes,
        // so the text is centred by its position and needs no alignment setting.
        EXPECT_DOUBLE_EQ(drawn[3].rect.midX(), center.x);
        EXPECT_DOUBLE_EQ(drawn[3].rect.midY(), center.y);
        EXPECT_DOUBLE_EQ(drawn[3].rect.width(), font.sizeOfText(text).width);
    }
}

TEST_F(ProgressFigureTest, TheRingIsClippedAndRoundedAndDismissLeavesItFull) {
    const auto ring = ProgressOfDownloadView::progressView();
    // The factory takes no frame, so the ring gets its size here; radius and font size both derive
    // from it when the ring draws.
    ring->setFrame({0, 0, 50, 50});
    EXPECT_TRUE(ring->clipsToBounds());
    EXPECT_EQ(ring->layer().cornerRadius(), 5);
    // Dismissing sets the progress to 1 and leaves the view in place, so what remains drawn is the
    // completed figure with its unpacking text.
    ring->dismiss();
    const auto drawn = drawnBy(*ring);
    EXPECT_EQ(ring->progress(), 1.0);
    EXPECT_EQ(drawn.back().text, "解压中");
}

// The pie's radius is half the smaller side less 10: 40 / 2 - 10 = 10, 80 / 2 - 10 = 30 and 100 /
// 2 - 10 = 40.
TEST_F(ProgressFigureTest, ThePieDrawsOnlyTheSectorAndABlackText) {
    struct Case {
        ui::Size size;
        double progress;
        double radius;
        std::string text;
    };
    for (const auto& [size, progress, radius, text] :
         {Case{{40, 60}, 0, 10, "0%"}, Case{{100, 80}, 0.5, 30, "50%"},
          Case{{100, 100}, 1.0, 40, "解压中"}}) {
        SCOPED_TRACE(text);
        const auto pie = ui::make<ClearWedgeProgressView>(ui::Rect{{0, 0}, size});
        EXPECT_EQ(pie->backgroundColor(), ui::Color::clearColor());
        pie->setProgress(progress);
        const auto drawn = drawnBy(*pie);
        // Just the sector and the text: unlike the ring, the pie has no disc or outline covering
        // its middle.
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(arcOf(drawn[0]).point, (ui::Point{size.width / 2, size.height / 2}));
        EXPECT_EQ(arcOf(drawn[0]).radius, radius);
        EXPECT_DOUBLE_EQ(arcOf(drawn[0]).endAngle, kTop + 2 * std::numbers::pi * progress + 0.001);
        EXPECT_EQ(drawn[1].text, text);
        // 18 percent of the smaller side, against the ring's 20, and in the regular weight: 14.4
        // points for the 100 x 80 view.
        EXPECT_EQ(drawn[1].font, ui::Font::systemFontOfSize(std::min(size.width, size.height) / 100 * 18));
        EXPECT_EQ(drawn[1].color, ui::Color::blackColor());
        EXPECT_DOUBLE_EQ(drawn[1].rect.midX(), size.width / 2);
    }
}

TEST_F(ProgressFigureTest, AProgressSetOnAnotherThreadIsDrawnOnTheMainQueue) {
    const auto pie = ui::make<ClearWedgeProgressView>(ui::Rect{0, 0, 100, 100});
    // The thread holds its own reference to the view, and join() ends it before the next line, so
    // the stored value can be read without a race. The drawing itself still waits for the main
    // queue.
    std::thread([pie] { pie->setProgress(0.25); }).join();
    EXPECT_EQ(pie->progress(), 0.25);
    EXPECT_EQ(drawnBy(*pie).back().text, "25%");
}

// The button on a screen-sized root, driven by taps.
class DownloadProgressViewTest : public SandboxTest {
  protected:
    // Builds a new root, button and driver on each call, so a test may call it again after
    // changing the device profile. The driver is made last, on a root that already contains the
    // button.
    void show() {
        root_ = ui::View::create(ui::Screen::mainScreen().bounds());
        button_ = ui::make<DownloadProgressView>(ui::Rect{10, 10, 60, 60});
        button_->setDelegate(delegate_);
        root_->addSubview(button_);
        driver_ = std::make_unique<ui::Driver>(root_);
    }
    // A missing title becomes "(none)", which keeps it apart from the empty title that state 8
    // shows on purpose.
    std::string title() const { return button_->stateBtn()->currentTitle().value_or("(none)"); }
    // The operation a tap sent, or "none".
    std::string tap() {
        // Emptied first, so an operation sent by an earlier tap cannot be taken for the answer to
        // this one.
        delegate_->calls.clear();
        driver_->tap(button_->stateBtn());
        return delegate_->calls.empty() ? kNoOperation : delegate_->calls.back();
    }

    // Owned by the fixture: setDelegate also accepts a weak_ptr, so the button is not counted on
    // to keep its delegate alive.
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
    std::shared_ptr<ui::View> root_;
    std::shared_ptr<DownloadProgressView> button_;
    std::unique_ptr<ui::Driver> driver_;
};

TEST_F(DownloadProgressViewTest, ANewButtonIsReadyToPrepare) {
    show();
    EXPECT_EQ(button_->downloadState(), 1u);
    EXPECT_EQ(title(), "准备下载");
    EXPECT_EQ(tap(), "Prepare");
}

TEST_F(DownloadProgressViewTest, EachStateHasItsTitleAndItsTapOperation) {
    struct Case {
        std::uint64_t state;
        std::string title;  // after "下载" was shown
        std::uint64_t stored;
        std::string operation;
    };
    // The operation is named after the state the button is in, not after its title: state 5 shows
    // 继续 and sends Pause. State 12 is stored as 5 and behaves like it. States 0, 11 and 13 are
    // stored as given, leave the title from state 3 standing and send nothing.
    const std::vector<Case> cases{
        {0, "下载", 0, kNoOperation}, {1, "准备下载", 1, "Prepare"},  {2, "等待中", 2, "Waiting"},
        {3, "下载", 3, "Start"},      {4, "暂停", 4, "During"},       {5, "继续", 5, "Pause"},
        {6, "暂停", 6, "Resume"},     {7, "解压中", 7, "Ending"},     {8, "", 8, "Down"},
        {9, "解压中", 9, "UnZip"},    {10, "重新下载", 10, "Failed"}, {11, "下载", 11, kNoOperation},
        {12, "继续", 5, "Pause"},     {13, "下载", 13, kNoOperation},
    };
    show();
    for (const auto& [state, shown, stored, operation] : cases) {
        SCOPED_TRACE(state);
        // Returning to state 3 gives each case the same title to start from, so a state that sets
        // no title of its own shows 下载 whatever case ran before it.
        button_->setDownloadState(3);
        button_->setDownloadState(state);
        EXPECT_EQ(title(), shown);
        EXPECT_EQ(button_->downloadState(), stored);
        EXPECT_EQ(tap(), operation);
    }
}

TEST_F(DownloadProgressViewTest, AProgressUpdateRunsOnTheMainQueueAndCompletionShowsUnpacking) {
    struct Case {
        std::uint64_t state;
        double progress;
        std::uint64_t stateAfter;
        std::string titleAfter;
    };
    // A progress of 1 or more moves the button to state 9, whatever its state was: 4 and 6 both
    // end there. Below 1 the state stays, except that 0 becomes 1; the case of 12 ends in 5
    // because it was stored so when set.
    const std::vector<Case> cases{
        {4, 1.0, 9, "解压中"}, {0, 0.5, 1, "准备下载"}, {5, 0.3, 5, "继续"},
        {12, 0.3, 5, "继续"},  {6, 2.0, 9, "解压中"},
    };
    show();
    for (const auto& [state, progress, stateAfter, titleAfter] : cases) {
        SCOPED_TRACE(progress);
        button_->setDownloadState(state);
        button_->setProgress(progress);
        // The button's own value changes within the call. The ring inside it, the state and the
        // title follow in the queued update.
        EXPECT_EQ(button_->progress(), progress);
        EXPECT_NE(button_->progressView()->progress(), progress);  // not before the main queue runs
        waitForIdle();
        EXPECT_EQ(button_->progressView()->progress(), progress);
        EXPECT_EQ(button_->downloadState(), stateAfter);
        EXPECT_EQ(title(), titleAfter);
        // Puts the ring back to 0 for the next case. Two cases in a row use 0.3, and without this
        // the second would find the ring already at 0.3 and fail the check that it has not changed
        // yet.
        button_->setProgress(0);
        waitForIdle();
    }
}

TEST_F(DownloadProgressViewTest, AStateSetRightAfterACompleteProgressIsOverwrittenByUnpacking) {
    show();
    button_->setProgress(1.0);
    // Takes effect at once, as the empty title shows, but the update queued by the completed
    // progress is still to come and then replaces state 8 with 9.
    button_->setDownloadState(8);
    EXPECT_EQ(title(), "");
    waitForIdle();
    EXPECT_EQ(button_->downloadState(), 9u);
    EXPECT_EQ(tap(), "UnZip");
}

TEST_F(DownloadProgressViewTest, AFailureToldRightAfterACompleteProgressStaysShownWithItsRetry) {
    show();
    button_->setProgress(1.0);
    // State 10 is the exception to the overwriting shown in the test before: the queued completion
    // leaves a failure in place, so the user keeps the title and tap operation for trying again.
    button_->setDownloadState(10);
    waitForIdle();
    EXPECT_EQ(button_->downloadState(), 10u);
    EXPECT_EQ(title(), "重新下载");
    EXPECT_EQ(tap(), "Failed");
}

TEST_F(DownloadProgressViewTest, TheQueuedUpdateKeepsTheButtonAliveUntilItRuns) {
    show();
    std::weak_ptr<DownloadProgressView> weak = button_;
    button_->setProgress(0.4);
    button_->removeFromSuperview();
    // Root and fixture have now both let go of the button, so the queued update holds the last
    // reference. Once it has run nothing does, and the weak pointer expires.
    button_.reset();
    EXPECT_FALSE(weak.expired());
    waitForIdle();
    EXPECT_TRUE(weak.expired());
}

TEST_F(DownloadProgressViewTest, ATapWithoutADelegateOrItsOperationDoesNothing) {
    show();
    const auto startOnly = std::make_shared<StartOnlyDelegate>();
    button_->setDelegate(startOnly);
    driver_->tap(button_->stateBtn());  // Prepare: not implemented
    // State 3 is the one whose tap sends Start. The count of 1 below therefore belongs to this
    // second tap alone.
    button_->setDownloadState(3);
    driver_->tap(button_->stateBtn());
    EXPECT_EQ(startOnly->starts, 1);

    // From here the fixture's tap() cannot be used, because it reads through delegate_; the driver
    // taps the button directly.
    delegate_.reset();
    button_->setDelegate(std::weak_ptr<DownloadProgressViewDelegate>{});
    EXPECT_NO_THROW(driver_->tap(button_->stateBtn()));
}

TEST_F(DownloadProgressViewTest, TheButtonCoversTheRingsDiscOnAPhoneAndSitsInsetOnATablet) {
    struct Case {
        ui::DeviceProfile profile;
        double inset;
        double fontSize;
    };
    // On the phone the button is 60 - 2 * 5 = 50 wide with corner radius 25, a full circle. The
    // ring in the same 60-point frame has radius 28 and a disc of 28 - 3 = 25, so the button
    // covers that disc exactly. On the tablet the button's radius is 22, which leaves 3 points of
    // the disc showing around it.
    for (const auto& [profile, inset, fontSize] :
         {Case{ui::DeviceProfile::Phone, 5, 12}, Case{ui::DeviceProfile::Tablet, 8, 15}}) {
        // Set before show(), so that the button is built and laid out under this profile.
        ui::Screen::mainScreen().setProfile(profile);
        show();
        const auto& button = *button_->stateBtn();
        EXPECT_EQ(button.frame(), (ui::Rect{inset, inset, 60 - 2 * inset, 60 - 2 * inset}));
        EXPECT_EQ(button.layer().cornerRadius(), 30 - inset);
        EXPECT_EQ(button.backgroundColor(), UIColorHex::colorNaviBg());
        EXPECT_EQ(button.titleLabel()->font(), ui::Font::systemFontOfSize(fontSize));
        EXPECT_EQ(button.currentTitleColor(), UIColorHex::colorWithHex_alpha(0x4CB7F8, 1));
        EXPECT_EQ(button_->progressView()->frame(), (ui::Rect{0, 0, 60, 60}));
        // The last subview lies on top, so the button is drawn over the ring and receives the
        // taps.
        EXPECT_EQ(button_->subviews().back(), button_->stateBtn());
    }
}

}  // namespace
}  // namespace parlivo::testing
