/*
 * Checks how a scroll view moves, settles, zooms and shares touches with gesture recognisers. The
 * fixture puts one view with horizontal room only into a test window, and a logging delegate
 * writes down calls together with the offset at that moment, so one comparison covers both order
 * and position. Some tests move the view directly with scrollBy or pinchBy, while others go
 * through TouchDispatch, which first has to choose between recognisers and scroll views. Work that
 * finishes later, such as the end of an animated offset, needs a turn of the main loop before it
 * can be checked.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/ui/ScrollPanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TouchDispatch.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using testing::makeWindow;

// Records the calls and, when asked, zooms a content view.
class ScrollLog : public ScrollViewDelegate {
  public:
    void scrollViewDidScroll(ScrollView& scrollView) override { log("scroll", scrollView); }
    void scrollViewWillBeginDragging(ScrollView& scrollView) override { log("drag", scrollView); }
    void scrollViewDidEndDragging_willDecelerate(ScrollView& scrollView, bool decelerate) override {
        log(decelerate ? "release" : "stop", scrollView);
    }
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override { log("settled", scrollView); }
    void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) override { log("animated", scrollView); }
    std::shared_ptr<View> viewForZoomingInScrollView(ScrollView& scrollView) override {
        log("asked", scrollView);
        return zoomed;
    }
    void scrollViewDidZoom(ScrollView& scrollView) override { log("zoom", scrollView); }

    // The offset is read during the call, so an entry shows where the content was at that moment.
    // Only x is written: vertical movement has to be checked through contentOffset.
    void log(const std::string& what, ScrollView& scrollView) {
        calls.push_back(what + " " + numberText(scrollView.contentOffset().x));
    }
    std::vector<std::string> calls;
    // Null until a test sets it, which stands for a delegate with nothing to zoom.
    std::shared_ptr<View> zoomed;
};

class ScrollViewTest : public parlivo::testing::SandboxTest {
  protected:
    // Content 500 wide in a view 100 wide gives offsets from 0 to 400. The heights are equal, so
    // there is no vertical range, and tests that need other room change the content size
    // themselves.
    void SetUp() override {
        SandboxTest::SetUp();
        window->addSubview(pages);
        pages->setContentSize({500, 100});
        pages->setDelegate(delegate);
    }
    std::shared_ptr<testing::TestWindow> window = makeWindow();
    std::shared_ptr<ScrollView> pages = ScrollView::create({0, 0, 100, 100});
    // Held by the fixture as well, so the log can still be read after a test has destroyed the
    // scroll view.
    std::shared_ptr<ScrollLog> delegate = std::make_shared<ScrollLog>();
};

TEST_F(ScrollViewTest, DragsAreClampedToTheContent) {
    EXPECT_TRUE(pages->scrollBy({130, 50}));  // no vertical room: only across
    EXPECT_EQ(pages->contentOffset(), (Point{130, 0}));
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"drag 0", "scroll 130", "release 130", "settled 130"}));
    // 130 + 1000 would be 1130, and the limit is 500 - 100 = 400.
    pages->scrollBy({1000, 0});
    EXPECT_EQ(pages->contentOffset(), (Point{400, 0}));
    delegate->calls.clear();
    EXPECT_FALSE(pages->scrollBy({50, 0}));  // already at the end
    // A drag that cannot move the content still begins and ends for the delegate, but it ends
    // without deceleration, so neither "scroll" nor "settled" follows.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"drag 400", "stop 400"}));

    // Insets widen the range at both ends: the left 20 lowers the minimum from 0 to -20, and the
    // right 30 raises the maximum from 400 to 430.
    pages->setContentInset({0, 20, 0, 30});
    pages->scrollBy({-1000, 0});
    EXPECT_EQ(pages->contentOffset(), (Point{-20, 0}));
    EXPECT_EQ(pages->maximumContentOffset(), (Point{430, 0}));

    pages->setScrollEnabled(false);
    EXPECT_FALSE(pages->scrollBy({100, 0}));
}

// A pull to refresh reads how far the list was pulled past its edge while the finger is down.
TEST_F(ScrollViewTest, AnAxisThatAlwaysBouncesFollowsTheFingerPastItsEdgeUntilLifted) {
    pages->setAlwaysBounceHorizontal(true);
    std::vector<std::string> seen;
    // Unlike ScrollLog, this also notes whether the finger is still down, which tells the pulled
    // offset from the one the content springs back to.
    struct Watch : ScrollViewDelegate {
        std::vector<std::string>* seen;
        void scrollViewDidScroll(ScrollView& view) override {
            seen->push_back(numberText(view.contentOffset().x) + (view.isDragging() ? " dragging" : ""));
        }
    };
    const auto watch = std::make_shared<Watch>();
    watch->seen = &seen;
    pages->setDelegate(watch);

    // The result compares where the content rests, not how far it was pulled: it goes to -44 and
    // returns to 0, so nothing has moved in the end.
    EXPECT_FALSE(pages->scrollBy({-44, 0}));
    EXPECT_EQ(seen, (std::vector<std::string>{"-44 dragging", "0"}));
    EXPECT_EQ(pages->contentOffset(), (Point{0, 0}));

    seen.clear();
    // Pulled to 450, 50 past the maximum, then back to 400. The rest position differs from the
    // starting 0, so this drag counts as a move.
    EXPECT_TRUE(pages->scrollBy({450, 0}));
    EXPECT_EQ(seen, (std::vector<std::string>{"450 dragging", "400"}));
}

TEST_F(ScrollViewTest, PagingSettlesOnePageOnInTheDirectionOfTheDrag) {
    pages->setPagingEnabled(true);
    // The steps build on each other, each starting where the last one settled, so their order
    // matters. A page is the view's width, 100: from 0 the drag of 30 settles at 100, -10 goes
    // back to 0, and 250 reaches only 100.
    struct Step {
        double drag;
        double settled;
    };
    // From page 0: a short drag still turns the page; a long one turns one page only; at the
    // last page the content stays.
    for (const Step& step : {Step{30, 100}, Step{-10, 0}, Step{250, 100}, Step{60, 200}, Step{100, 300},
                             Step{100, 400}, Step{100, 400}}) {
        pages->scrollBy({step.drag, 0});
        EXPECT_EQ(pages->contentOffset().x, step.settled) << step.drag;
    }
    // Pages count from 0, so offset 400 with pages 100 wide is page 4. The last drag found no
    // further page and therefore ended with "stop".
    EXPECT_EQ(pages->currentHorizontalPage(), 4);
    EXPECT_EQ(delegate->calls.back(), "stop 400");
}

TEST_F(ScrollViewTest, SwipesScrollTheNearestScrollViewUnlessARecogniserTakesThem) {
    pages->setPagingEnabled(true);
    auto cell = View::create({0, 0, 100, 100});
    pages->addSubview(cell);
    // A swipe to the left moves the content on by a page, and one to the right brings it back. The
    // touch lands on the cell, which has no recogniser yet, so the scroll view around it takes the
    // drag.
    const auto result = TouchDispatch::swipe(*window, {50, 50}, SwipeGestureRecognizer::Left);
    EXPECT_EQ(result.scrollView, pages);
    EXPECT_EQ(pages->contentOffset().x, 100);
    TouchDispatch::swipe(*window, {50, 50}, SwipeGestureRecognizer::Right);
    EXPECT_EQ(pages->contentOffset().x, 0);
    // The content is no taller than the view, so an upward swipe finds no scroll view able to
    // follow it.
    EXPECT_EQ(TouchDispatch::swipe(*window, {50, 50}, SwipeGestureRecognizer::Up).scrollView, nullptr);

    int swipes = 0;
    auto swipe = std::make_shared<SwipeGestureRecognizer>();
    swipe->setDirection(SwipeGestureRecognizer::Left);
    swipe->addTarget(cell, [&](GestureRecognizer&) { ++swipes; });
    cell->addGestureRecognizer(swipe);
    EXPECT_EQ(TouchDispatch::swipe(*window, {50, 50}, SwipeGestureRecognizer::Left).recognizer, swipe);
    EXPECT_EQ(swipes, 1);
    // The cell's recogniser took the touch, so the same swipe that turned a page above now leaves
    // the offset alone.
    EXPECT_EQ(pages->contentOffset().x, 0);
}

// Has the scroll view's own pan wait for the failure of the recognisers it names.
class ScrollPanWaitRule : public ScrollPanGestureRecognizerDelegate {
  public:
    bool gestureRecognizer_shouldRequireFailureOfGestureRecognizer(GestureRecognizer&,
                                                                   GestureRecognizer& other) override {
        // Matches by address, so the pan waits only for the very recognisers listed, not for
        // others of the same kind.
        return std::find(waitFor.begin(), waitFor.end(), &other) != waitFor.end();
    }
    // Plain pointers that keep nothing alive: the test must hold the recognisers for as long as
    // the rule is in use.
    std::vector<const GestureRecognizer*> waitFor;
};

// Refuses every gesture: the recogniser fails.
class ScrollPanRefusal : public GestureRecognizerDelegate {
  public:
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
};

TEST_F(ScrollViewTest, AScrollViewsOwnPanTakesItsDragAheadOfTheRecognisersInsideUnlessItWaitsForThem) {
    pages->setPagingEnabled(true);
    const auto pan = std::make_shared<ScrollPanGestureRecognizer>();
    const auto rule = std::make_shared<ScrollPanWaitRule>();
    pan->setDelegate(rule);
    pages->addGestureRecognizer(pan);
    const auto row = View::create({0, 0, 100, 100});
    pages->addSubview(row);
    const auto swipe = std::make_shared<SwipeGestureRecognizer>();
    swipe->setDirection(SwipeGestureRecognizer::Left);
    row->addGestureRecognizer(swipe);
    const auto refusal = std::make_shared<ScrollPanRefusal>();

    // The first four flags set up a case; rowTakesIt is the expected winner. When it is false, the
    // scroll view must have turned one page.
    const struct {
        const char* what;
        bool waits;
        bool rowRefuses;
        bool panEnabled;
        bool scrollEnabled;
        bool rowTakesIt;
    } cases[] = {
        {"the pan does not wait: it begins first", false, false, true, true, false},
        {"the pan waits: the row's swipe is recognised", true, false, true, true, true},
        {"the pan waits, the row's swipe fails: the scroll view moves", true, true, true, true, false},
        {"a disabled pan leaves the row's swipe first", false, false, false, true, true},
        {"scrolling switched off leaves the row's swipe first", false, false, true, false, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // The cases share one set of objects, so every setting is written again for each case.
        // Without this reset, a page turned by one case would shift the offset expected from the
        // next.
        pages->setContentOffset({0, 0});
        // Assigning one or zero copies also drops the entry left by the previous case.
        rule->waitFor.assign(each.waits ? 1 : 0, swipe.get());
        // The empty weak pointer takes away the refusal set by an earlier case, so the swipe may
        // begin again.
        swipe->setDelegate(each.rowRefuses ? std::weak_ptr<GestureRecognizerDelegate>(refusal)
                                           : std::weak_ptr<GestureRecognizerDelegate>());
        pan->setEnabled(each.panEnabled);
        pages->setScrollEnabled(each.scrollEnabled);
        const auto result = TouchDispatch::swipe(*window, {50, 50}, SwipeGestureRecognizer::Left);
        // When the scroll view wins, the result names the view and leaves the recogniser null,
        // even if it was the view's own pan that took the drag.
        EXPECT_EQ(result.recognizer, each.rowTakesIt ? swipe : nullptr);
        EXPECT_EQ(result.scrollView, each.rowTakesIt ? nullptr : pages);
        EXPECT_EQ(pages->contentOffset().x, each.rowTakesIt ? 0 : 100);
    }
}

TEST_F(ScrollViewTest, ANearerScrollViewAlongTheDragKeepsItFromAnOuterScrollViewsOwnPan) {
    pages->addGestureRecognizer(std::make_shared<ScrollPanGestureRecognizer>());
    // Covers the upper half of the outer view and has 200 points of horizontal room, so a touch at
    // y 25 falls inside it and one at y 75 falls below it.
    const auto inner = ScrollView::create({0, 0, 100, 50});
    inner->setContentSize({300, 50});
    pages->addSubview(inner);

    EXPECT_EQ(TouchDispatch::swipe(*window, {50, 25}, SwipeGestureRecognizer::Left).scrollView, inner);
    EXPECT_EQ(pages->contentOffset().x, 0);
    EXPECT_EQ(TouchDispatch::swipe(*window, {50, 75}, SwipeGestureRecognizer::Left).scrollView, pages);
}

TEST_F(ScrollViewTest, AnimatedOffsetsFinishOnTheNextTurnOfTheLoop) {
    pages->setContentOffset_animated({200, 0}, true);
    // The offset changes at once and "scroll" is sent with it; only the end of the animation waits
    // for the loop.
    EXPECT_EQ(pages->contentOffset().x, 200);
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"scroll 200"});
    MainLoop::main().runPending();
    EXPECT_EQ(delegate->calls.back(), "animated 200");

    pages->setContentOffset_animated({300, 0}, true);
    pages->removeFromSuperview();
    pages.reset();  // destroyed before the loop turns
    MainLoop::main().runPending();
    // The turn still pending from the animated call must do nothing once its scroll view is gone,
    // so "scroll 300" stays the last entry.
    EXPECT_EQ(delegate->calls.back(), "scroll 300");
}

TEST_F(ScrollViewTest, ZoomScalesTheDelegatesViewWithinTheLimits) {
    auto photo = View::create({0, 0, 100, 100});
    pages->addSubview(photo);
    pages->setContentSize({100, 100});
    EXPECT_FALSE(pages->pinchBy(2));  // no view for zooming yet
    delegate->zoomed = photo;
    pages->setMaximumZoomScale(3);
    EXPECT_TRUE(pages->pinchBy(2));
    EXPECT_EQ(pages->zoomScale(), 2);
    EXPECT_EQ(photo->frame(), (Rect{0, 0, 200, 200}));
    EXPECT_EQ(pages->contentSize(), (Size{200, 200}));
    // 2 × 4 would be 8, so the scale stops at the maximum of 3. The pinch by 0.1 then gives 0.3,
    // which is raised to the minimum of 1.
    pages->pinchBy(4);
    EXPECT_EQ(pages->zoomScale(), 3);
    EXPECT_EQ(TouchDispatch::pinch(*window, {50, 50}, 0.1).scrollView, pages);
    EXPECT_EQ(pages->zoomScale(), 1);
}

// Delegates do work when asked for the zooming view (a page view hides its pop-ups), so a
// scale that stays as it is must not ask.
TEST_F(ScrollViewTest, OnlyAChangeOfScaleAsksForTheZoomingViewAndReportsAZoom) {
    auto photo = View::create({0, 0, 100, 100});
    pages->addSubview(photo);
    delegate->zoomed = photo;
    pages->setMaximumZoomScale(3);
    pages->setZoomScale(1);  // the scale it has
    EXPECT_TRUE(delegate->calls.empty());
    pages->setZoomScale(5);  // clamped to 3
    pages->setZoomScale(3);
    pages->setZoomScale_animated(3, true);
    // Only the step from 1 to 3 leaves entries. The two later calls ask for 3 again, so neither
    // the plain nor the animated one adds anything.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"asked 0", "zoom 0"}));
    EXPECT_EQ(pages->zoomScale(), 3);
}

}  // namespace
}  // namespace parlivo::ui
