/*
 * Checks how a control sends actions to its targets, how simulated touches are routed to a control
 * or a gesture recogniser, and how a button chooses its title and lays out its image and label.
 * The touch tests build a window, add views to it and send taps, pans and presses through
 * TouchDispatch, whose result names the view or recogniser that took them. Actions and callbacks
 * write to counters and logs local to the test, and the expectations read these after each step.
 * Many steps build on the state left by the step before, so their order matters.
 */
#include "platform/ui/Control.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchDispatch.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using testing::makeWindow;

class ControlTest : public parlivo::testing::SandboxTest {};

TEST_F(ControlTest, ActionsNeverRunOnADestroyedOwner) {
    auto control = Control::create({0, 0, 10, 10});
    auto screen = std::make_shared<int>(0);
    std::vector<std::string> calls;
    control->addTarget(screen, TouchUpInside, [&calls](Control&) { calls.push_back("screen"); });
    // The control is its own owner here. Two events share one registration, so that one of them
    // can be removed later while the other stays.
    control->addTarget(control, TouchUpInside | ValueChanged,
                       [&calls](Control&) { calls.push_back("self"); });
    control->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(calls, (std::vector<std::string>{"screen", "self"}));

    // The test holds the last strong reference, so this destroys the owner. If the control kept
    // one of its own, "screen" would be logged again below.
    screen.reset();
    calls.clear();
    control->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(calls, std::vector<std::string>{"self"});
    EXPECT_TRUE(control->hasActionsForControlEvents(ValueChanged));
    // Removal takes the owner's raw pointer and a mask, and takes away just the events in the
    // mask: TouchUpInside from the same addTarget call still has its action.
    control->removeTarget(control.get(), ValueChanged);
    EXPECT_FALSE(control->hasActionsForControlEvents(ValueChanged));
    EXPECT_TRUE(control->hasActionsForControlEvents(TouchUpInside));
}

TEST_F(ControlTest, ActionsChangingTheTargetsWhileTheyAreSent) {
    auto control = Control::create({0, 0, 10, 10});
    int removed = 0;
    int added = 0;
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    // This action changes the list of targets while the control is going through it, so sending
    // must cope with entries that vanish or appear midway.
    control->addTarget(first, ValueChanged, [&](Control& sender) {
        sender.removeTarget(second.get());  // its action must not run any more
        sender.addTarget(first, ValueChanged, [&](Control&) { ++added; });
    });
    control->addTarget(second, ValueChanged, [&](Control&) { ++removed; });
    control->sendActionsForControlEvents(ValueChanged);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(added, 0);  // added during the send: waits for the next one
    // The second send runs the first action again, which registers yet another counting action.
    // That one waits in its turn, so added is 1 and not 2.
    control->sendActionsForControlEvents(ValueChanged);
    EXPECT_EQ(added, 1);
}

TEST_F(ControlTest, TapsReachEnabledControlsThroughHitTesting) {
    auto window = makeWindow();
    auto button = Button::create({10, 10, 100, 40});
    window->addSubview(button);
    std::vector<unsigned> events;
    // Notes the highlight at the moment an event arrives, which shows whether the control changes
    // its state before or after telling its targets.
    button->addTarget(button, AllEvents,
                      [&](Control&) { events.push_back(button->isHighlighted() ? 1 : 0); });
    unsigned taps = 0;
    button->addTarget(button, TouchUpInside, [&](Control&) { ++taps; });

    // The button covers x 10 to 110 and y 10 to 50 of the window, so {50, 30} falls inside it.
    EXPECT_EQ(TouchDispatch::tap(*window, {50, 30}).view, button);
    EXPECT_EQ(taps, 1u);
    EXPECT_EQ(events, (std::vector<unsigned>{1, 0}));  // TouchDown highlighted, TouchUpInside not
    EXPECT_FALSE(button->isHighlighted());

    button->setEnabled(false);
    TouchDispatch::tap(*window, {50, 30});
    EXPECT_EQ(taps, 1u);
    // Enabled again before it is hidden, so that being hidden is the one reason left for the tap
    // to fall through to the window.
    button->setEnabled(true);
    button->setHidden(true);
    EXPECT_EQ(TouchDispatch::tap(*window, {50, 30}).view, window);
    EXPECT_EQ(taps, 1u);
}

TEST_F(ControlTest, RecognisersTakeTapsUnlessAWorkingControlIsOnTheWay) {
    auto window = makeWindow();
    auto panel = View::create({0, 0, 200, 200});
    auto button = Button::create({10, 10, 50, 50});
    window->addSubview(panel);
    panel->addSubview(button);
    int panelTaps = 0;
    int buttonTaps = 0;
    std::vector<Point> locations;
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addTarget(panel, [&](GestureRecognizer& recognizer) {
        EXPECT_EQ(recognizer.state(), GestureRecognizer::State::Ended);
        // The panel's origin is the window's origin, so the logged points equal the window points
        // tapped.
        locations.push_back(recognizer.locationInView(panel.get()));
        ++panelTaps;
    });
    panel->addGestureRecognizer(tap);
    button->addTarget(button, TouchUpInside, [&](Control&) { ++buttonTaps; });

    // The button ends at 60 on both axes: {100, 150} meets the bare panel, while {20, 20} lies on
    // the button.
    const auto onPanel = TouchDispatch::tap(*window, {100, 150});
    EXPECT_EQ(onPanel.recognizer, tap);
    EXPECT_EQ(panelTaps, 1);
    TouchDispatch::tap(*window, {20, 20});
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(panelTaps, 1);
    button->setEnabled(false);  // a disabled button lets the panel have it
    TouchDispatch::tap(*window, {20, 20});
    EXPECT_EQ(panelTaps, 2);
    EXPECT_EQ(locations, (std::vector<Point>{{100, 150}, {20, 20}}));

    TouchDispatch::tap(*window, {100, 150}, 2);  // a double tap is not the single tap asked for
    EXPECT_EQ(panelTaps, 2);
    tap->setEnabled(false);
    TouchDispatch::tap(*window, {100, 150});
    EXPECT_EQ(panelTaps, 2);

    // The recogniser is owned by its view; its action holds the panel weakly.
    panel->removeGestureRecognizer(tap.get());
    // The local pointer keeps the recogniser alive after its removal, so it can still be asked: it
    // has no view and a simulated tap reports failure.
    EXPECT_EQ(tap->view(), nullptr);
    EXPECT_FALSE(tap->simulateTap());
}

// Refuses each gesture it is asked about, to show that a recogniser consults its delegate even
// when it is simulated directly and not through the window.
class RefusingDelegate : public GestureRecognizerDelegate {
  public:
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
};

TEST_F(ControlTest, ContinuousGesturesReportEveryState) {
    auto window = makeWindow();
    auto view = View::create({0, 0, 100, 100});
    window->addSubview(view);
    std::vector<std::string> log;
    auto pan = std::make_shared<PanGestureRecognizer>();
    pan->addTarget(view, [&](GestureRecognizer& recognizer) {
        // The cast holds because this action is attached to a pan recogniser and to nothing else.
        auto& p = static_cast<PanGestureRecognizer&>(recognizer);
        log.push_back(std::string(toString(p.state())) + " " + toString(p.translationInView(view.get())));
    });
    view->addGestureRecognizer(pan);
    EXPECT_EQ(TouchDispatch::pan(*window, {50, 50}, {40, 0}).recognizer, pan);
    // The pan begins halfway along its path, at {20, 0} of {40, 0}, then reports the full distance
    // both for the change and for the end.
    EXPECT_EQ(log, (std::vector<std::string>{"began {20, 0}", "changed {40, 0}", "ended {40, 0}"}));
    // A finished gesture leaves the recogniser back at Possible, ready for the next one.
    EXPECT_EQ(pan->state(), GestureRecognizer::State::Possible);

    auto press = std::make_shared<LongPressGestureRecognizer>();
    int presses = 0;
    press->addTarget(view, [&](GestureRecognizer& recognizer) {
        // The action runs for other states of the press too, so counting Began alone gives one per
        // gesture.
        presses += recognizer.state() == GestureRecognizer::State::Began ? 1 : 0;
    });
    view->addGestureRecognizer(press);
    EXPECT_EQ(TouchDispatch::longPress(*window, {50, 50}, 0.2).recognizer, nullptr);  // too short
    EXPECT_EQ(TouchDispatch::longPress(*window, {50, 50}, 1.0).recognizer, press);
    EXPECT_EQ(presses, 1);

    const auto refusing = std::make_shared<RefusingDelegate>();
    press->setDelegate(refusing);
    EXPECT_FALSE(press->simulateLongPress());
    EXPECT_EQ(presses, 1);
}

// Lets a pan begin only where the touch starts left of x 30.
class LeftEdgeDelegate : public GestureRecognizerDelegate {
  public:
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
        // The comparison is strict: a touch at x 30 is refused and one at 29 is let in.
        return recognizer.locationInView(recognizer.view().get()).x < 30;
    }
};

TEST_F(ControlTest, APanBeginsWhereTheFingerStartsAndTheSystemOrDisablingCancelsIt) {
    auto window = makeWindow();
    auto view = View::create({0, 0, 100, 100});
    window->addSubview(view);
    std::vector<std::string> log;
    auto pan = std::make_shared<PanGestureRecognizer>();
    pan->addTarget(view, [&](GestureRecognizer& recognizer) {
        log.push_back(std::string(toString(recognizer.state())) + " " +
                      toString(recognizer.locationInView(view.get())));
    });
    const auto edge = std::make_shared<LeftEdgeDelegate>();
    pan->setDelegate(edge);
    view->addGestureRecognizer(pan);

    EXPECT_EQ(TouchDispatch::pan(*window, {30, 50}, {40, 0}).recognizer, nullptr);  // decided at the start
    EXPECT_EQ(TouchDispatch::pan(*window, {29, 50}, {40, 0}).recognizer, pan);
    // From x 29 the pan begins at 29 + 20 = 49 and ends at 29 + 40 = 69. Although 49 is past the
    // delegate's limit the gesture goes on, since the delegate was asked about the starting point.
    EXPECT_EQ(log, (std::vector<std::string>{"began {49, 50}", "changed {69, 50}", "ended {69, 50}"}));

    // Two ways to break off a running gesture, which must look the same to the action.
    const std::vector<std::function<void()>> interruptions = {[&] { pan->cancelBySystem(); },
                                                              [&] { pan->setEnabled(false); }};
    for (const auto& interrupt : interruptions) {
        log.clear();
        // Starts each round enabled, whatever the interruption before it did.
        pan->setEnabled(true);
        // The interruption runs after the change and before the end. From x 10 the log reads 10 +
        // 20 = 30, then 10 + 40 = 50, and the cancellation repeats the last point in place of
        // "ended".
        TouchDispatch::pan(*window, {10, 50}, {40, 0}, interrupt);
        EXPECT_EQ(log,
                  (std::vector<std::string>{"began {30, 50}", "changed {50, 50}", "cancelled {50, 50}"}));
        EXPECT_EQ(pan->state(), GestureRecognizer::State::Possible);
    }
    log.clear();
    pan->cancelBySystem();  // no gesture: nothing to cancel
    EXPECT_TRUE(log.empty());

    // An action that disables its recogniser ends the gesture there.
    pan->setEnabled(true);
    // Added after the logging action, so "began" is written before this one disables the
    // recogniser. The cancellation then carries the begin point {30, 50}, and no change follows.
    pan->addTarget(view, [&](GestureRecognizer& recognizer) {
        if (recognizer.state() == GestureRecognizer::State::Began) {
            recognizer.setEnabled(false);
        }
    });
    TouchDispatch::pan(*window, {10, 50}, {40, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"began {30, 50}", "cancelled {30, 50}"}));
}

TEST_F(ControlTest, ButtonTitlesFallBackToTheNormalState) {
    auto button = Button::create({0, 0, 100, 40});
    button->setTitle_forState("登录", ControlStateNormal);
    button->setTitle_forState("已选", ControlStateSelected);
    // The highlighted state gets a colour but no title, so title and colour must fall back
    // separately.
    button->setTitleColor_forState(Color::redColor(), ControlStateHighlighted);
    EXPECT_EQ(button->currentTitle(), "登录");
    EXPECT_EQ(button->currentTitleColor(), Color::whiteColor());  // custom buttons: white

    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "登录");
    EXPECT_EQ(button->currentTitleColor(), Color::redColor());
    button->setSelected(true);  // highlighted and selected: the selected title
    EXPECT_EQ(button->currentTitle(), "已选");
    EXPECT_EQ(button->titleLabel()->text(), "已选");
    // Both other states are cleared first, so that disabled, which has no title of its own, is the
    // one state being looked up.
    button->setHighlighted(false);
    button->setSelected(false);
    button->setEnabled(false);
    EXPECT_EQ(button->currentTitle(), "登录");

    auto system = Button::buttonWithType(Button::Type::System);
    system->setTitle_forState("OK", ControlStateNormal);
    // A system button without a title colour takes its tint colour, where the custom button above
    // takes white.
    EXPECT_EQ(system->currentTitleColor(), system->tintColor());
}

TEST_F(ControlTest, ButtonPlacesImageAndTitleWithinItsInsets) {
    auto button = Button::create({0, 0, 30, 30});
    button->setImage_forState(Image::imageWithSize({20, 20}, "nav"), ControlStateNormal);
    // A negative right inset widens the content: 30 + 15 = 45 points. The image then sits at (45 -
    // 20) / 2 = 12.5 across and (30 - 20) / 2 = 5 down.
    button->setContentEdgeInsets({0, 0, 0, -15});
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), (Rect{12.5, 5, 20, 20}));  // centred in 45 points
    EXPECT_TRUE(button->titleLabel()->isHidden());
    // At 60 by 90 the image is larger than the content both ways, so its frame is cut to 45 by 30.
    button->setImage_forState(Image::imageWithSize({60, 90}, "big"), ControlStateNormal);
    button->layoutIfNeeded();
    EXPECT_EQ(button->imageView()->frame(), (Rect{0, 0, 45, 30}));  // kept within the content

    auto titled = Button::create({0, 0, 100, 40});
    titled->setTitle_forState("abc", ControlStateNormal);  // 15 pt: 24.75 wide, 18 high
    titled->setImage_forState(Image::imageWithSize({10, 10}, "dot"), ControlStateNormal);
    titled->layoutIfNeeded();
    // The title's width counts as 25, so image and title are 35 wide together and start at (100 -
    // 35) / 2 = 32.5. The title follows at 42.5, and each is centred in the height of 40.
    EXPECT_EQ(titled->imageView()->frame(), (Rect{32.5, 15, 10, 10}));
    EXPECT_EQ(titled->titleLabel()->frame(), (Rect{42.5, 11, 25, 18}));
    titled->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    titled->setTitleEdgeInsets({0, 5, 0, 0});
    titled->layoutIfNeeded();
    // Aligned left, the image takes the first 10 points and the title's left inset adds 5, giving
    // 15.
    EXPECT_EQ(titled->titleLabel()->frame().origin.x, 15);
    // The fitting size is 10 + 25 = 35 wide and as high as the taller part, the title's 18. The
    // title's inset is not counted in it.
    EXPECT_EQ(titled->sizeThatFits({0, 0}), (Size{35, 18}));
}

}  // namespace
}  // namespace parlivo::ui
