/*
 * Checks the view tree end to end: subview order and ownership, geometry, point conversion, hit
 * testing, the responder chain, layout and drawing passes, and animation completions. The tests
 * build small trees of shared views, usually under a window from makeWindow, change one thing and
 * read the result back through the public getters. Layout, display and completions are not waited
 * for. The tests drive them by calling layoutIfNeeded, displayIfNeeded or MainLoop::runPending, so
 * the order of those calls is part of what is checked. Keyboard focus is state shared by the whole
 * process, which is why the tests of it also follow views that leave a window or are destroyed.
 */
#include "platform/ui/View.h"

#include <numbers>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using testing::makeWindow;

class ViewTest : public parlivo::testing::SandboxTest {};

// Reads the tags in subview order, which runs from back to front, so one vector comparison checks
// both membership and stacking.
std::vector<int> tagsOf(const View& view) {
    std::vector<int> tags;
    for (const auto& child : view.subviews()) {
        tags.push_back(child->tag());
    }
    return tags;
}

std::shared_ptr<View> tagged(int tag, const Rect& frame = {}) {
    auto view = View::create(frame);
    view->setTag(tag);
    return view;
}

TEST_F(ViewTest, SubviewsKeepTheirOrderAndMoveBetweenParents) {
    auto parent = View::create();
    auto a = tagged(1), b = tagged(2), c = tagged(3);
    parent->addSubview(a);
    parent->addSubview(b);
    // Index 0 is the back, so c goes under the two views already there and the order becomes 3, 1,
    // 2.
    parent->insertSubview_atIndex(c, 0);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{3, 1, 2}));
    // From 3, 1, 2 this gives 1, 2, 3, and sending b to the back then gives 2, 1, 3.
    parent->bringSubviewToFront(c.get());
    parent->sendSubviewToBack(b.get());
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 1, 3}));
    parent->exchangeSubviewAtIndex_withSubviewAtIndex(0, 2);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{3, 1, 2}));
    auto d = tagged(4);
    // Above means directly after the sibling and below directly before it, so 4 lands just after
    // 3, and 5 just before 2.
    parent->insertSubview_aboveSubview(d, c.get());
    parent->insertSubview_belowSubview(tagged(5), b.get());
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{3, 4, 1, 5, 2}));
    // The index is past the end and is clamped. As d is already a child, it is moved and not added
    // twice, leaving five subviews with 4 last.
    parent->insertSubview_atIndex(d, 99);  // a subview moved to another index
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{3, 1, 5, 2, 4}));

    auto other = View::create();
    // Adding a view that already has a superview takes it out of the old one first, so a leaves
    // parent without an explicit removal.
    other->addSubview(a);
    EXPECT_EQ(a->superview(), other);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{3, 5, 2, 4}));
    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_TRUE(other->subviews().empty());

    // A view can never own itself.
    other->addSubview(parent);
    // The parent is already inside other, so this would close a loop of owners. The call is
    // ignored without throwing, as is adding a view to itself on the next line, and the tree stays
    // as it was.
    parent->addSubview(other);
    parent->addSubview(parent);
    EXPECT_EQ(parent->superview(), other);
    EXPECT_EQ(other->superview(), nullptr);
    // The tag search goes below direct children: 5 sits in parent, which sits in other. A tag that
    // is not found gives null.
    EXPECT_EQ(other->viewWithTag(5)->tag(), 5);
    EXPECT_EQ(other->viewWithTag(42), nullptr);
}

TEST_F(ViewTest, AViewBuildsItsSubviewsOnlyOnceOwned) {
    // This view lives on the stack with no shared_ptr owning it, and addSubview refuses to work
    // for such a view.
    View loose;
    EXPECT_THROW(loose.addSubview(View::create()), std::logic_error);

    // make() runs setUp after construction, where a view may build its subviews.
    const auto button = Button::create({0, 0, 60, 30});
    EXPECT_EQ(button->titleLabel()->superview(), button);
}

// Centre, bounds and transform determine the frame. Here the centre is (10 + 100/2, 20 + 50/2) =
// (60, 45), and it stays put while the transform and the bounds size change.
TEST_F(ViewTest, FrameFollowsCentreBoundsAndTransform) {
    auto view = View::create({10, 20, 100, 50});
    EXPECT_EQ(view->center(), (Point{60, 45}));
    EXPECT_EQ(view->bounds(), (Rect{0, 0, 100, 50}));
    view->setTransform(AffineTransform::makeScale(2, 2));
    // Scaling by 2 about the centre (60, 45) gives a 200 x 100 frame with its origin at (60 - 100,
    // 45 - 50) = (-40, -5). The bounds are in the view's own coordinates and do not change.
    EXPECT_EQ(view->frame(), (Rect{-40, -5, 200, 100}));
    EXPECT_EQ(view->bounds(), (Rect{0, 0, 100, 50}));
    view->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    const Rect turned = view->frame();
    // A quarter turn swaps width and height. The sine and cosine are not exact in floating point,
    // so the comparison allows a small tolerance.
    EXPECT_NEAR(turned.size.width, 50, 1e-9);
    EXPECT_NEAR(turned.size.height, 100, 1e-9);
    view->setTransform({});
    view->setBounds({0, 0, 40, 40});  // grows or shrinks about the centre
    // With the transform back to identity, the origin is (60 - 20, 45 - 20) = (40, 25).
    EXPECT_EQ(view->frame(), (Rect{40, 25, 40, 40}));
}

// Space gained by the superview goes to the parts of the axis marked flexible, in proportion to
// their old sizes. With margins and width of 10, 80 and 10 all flexible, 100 extra points make
// them 20, 160 and 20. With only the top margin and height flexible, both 20, each gains 50 and
// becomes 70.
TEST_F(ViewTest, AutoresizingFollowsTheSuperviewsNewSize) {
    struct Case {
        const char* what;
        unsigned mask;
        Size newSize;
        Rect after;
    };
    // The child starts at (10, 20, 80, 20) in a 100 x 100 parent.
    const Case cases[] = {
        {"fixed", AutoresizingNone, {200, 100}, {10, 20, 80, 20}},
        {"flexible width", FlexibleWidth, {200, 100}, {10, 20, 180, 20}},
        {"pinned to the right", FlexibleLeftMargin, {200, 100}, {110, 20, 80, 20}},
        {"centred", FlexibleLeftMargin | FlexibleRightMargin, {200, 100}, {60, 20, 80, 20}},
        {"all flexible, in proportion",
         FlexibleLeftMargin | FlexibleWidth | FlexibleRightMargin,
         {200, 100},
         {20, 20, 160, 20}},
        {"top margin and height share", FlexibleTopMargin | FlexibleHeight, {100, 200}, {10, 70, 80, 70}},
    };
    for (const Case& c : cases) {
        auto parent = View::create({0, 0, 100, 100});
        auto child = View::create({10, 20, 80, 20});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // Resizing the parent is what triggers the child's adjustment, so the child must be added,
        // with its mask set, before this.
        parent->setFrame({{0, 0}, c.newSize});
        EXPECT_EQ(child->frame(), c.after) << c.what;
    }

    auto parent = View::create({0, 0, 100, 100});
    auto child = View::create({10, 20, 80, 20});
    child->setAutoresizingMask(FlexibleWidth);
    parent->addSubview(child);
    // This switch on the parent overrides the child's mask: the width stays 80 although it is
    // flexible.
    parent->setAutoresizesSubviews(false);
    parent->setFrame({0, 0, 300, 100});
    EXPECT_EQ(child->frame(), (Rect{10, 20, 80, 20}));
}

TEST_F(ViewTest, ConvertsPointsThroughOffsetsScrollingAndTransforms) {
    auto window = makeWindow();
    auto panel = View::create({20, 30, 200, 200});
    auto inner = View::create({10, 10, 50, 50});
    window->addSubview(panel);
    panel->addSubview(inner);
    // A null view stands for window coordinates. The offsets add up on the way out: 0 + 10 + 20 =
    // 30 and 0 + 10 + 30 = 40.
    EXPECT_EQ(inner->convertPoint_toView({0, 0}, nullptr), (Point{30, 40}));
    EXPECT_EQ(window->convertPoint_toView({35, 45}, inner.get()), (Point{5, 5}));
    EXPECT_EQ(inner->convertRect_toView({0, 0, 10, 10}, panel.get()), (Rect{10, 10, 10, 10}));

    panel->setBounds({0, 100, 200, 200});  // scrolled down by 100
    // The superview's bounds origin is subtracted on the way out, so y becomes 40 - 100 = -60. The
    // panel's own frame does not move.
    EXPECT_EQ(inner->convertPoint_toView({0, 0}, nullptr), (Point{30, -60}));
    panel->setBounds({0, 0, 200, 200});
    panel->setTransform(AffineTransform::makeScale(2, 2));  // about the panel's centre (120, 130)
    // The corner is 100 from the centre on both axes and ends up 200 away: (120 - 200, 130 - 200)
    // = (-80, -70). The next line applies the inverse and must return to the start.
    EXPECT_EQ(panel->convertPoint_toView({0, 0}, nullptr), (Point{-80, -70}));
    EXPECT_EQ(panel->convertPoint_fromView({-80, -70}, nullptr), (Point{0, 0}));
}

TEST_F(ViewTest, HitTestingSkipsHiddenDisabledTransparentAndOutsideViews) {
    auto window = makeWindow();
    auto panel = View::create({0, 0, 100, 100});
    auto button = Button::create({10, 10, 50, 50});
    auto overhang = Button::create({80, 80, 50, 50});  // half outside the panel
    window->addSubview(panel);
    panel->addSubview(button);
    panel->addSubview(overhang);

    EXPECT_EQ(window->hitTest({20, 20}), button);
    // The point (90, 90) is inside both the panel and the overhang. At (110, 110) the overhang
    // still covers the point, but the panel does not, and a view that misses the point ends the
    // search of its subviews.
    EXPECT_EQ(window->hitTest({90, 90}), overhang);
    EXPECT_EQ(window->hitTest({110, 110}), window);  // outside the panel, clipped or not

    struct Case {
        const char* what;
        std::function<void(View&)> change;
    };
    const Case cases[] = {
        {"hidden parent", [](View& v) { v.setHidden(true); }},
        {"parent without interaction", [](View& v) { v.setUserInteractionEnabled(false); }},
        {"transparent parent", [](View& v) { v.setAlpha(0.005); }},
    };
    for (const Case& c : cases) {
        c.change(*panel);
        EXPECT_EQ(window->hitTest({20, 20}), window) << c.what;
        // Each case changes one property, so all three are put back. Otherwise an earlier change
        // could make a later case pass by itself.
        panel->setHidden(false);
        panel->setUserInteractionEnabled(true);
        panel->setAlpha(1);
    }
    panel->setAlpha(0.02);  // faint but there
    // An alpha of 0.02 still takes touches while 0.005 does not, so the cut-off lies between the
    // two.
    EXPECT_EQ(window->hitTest({20, 20}), button);

    // A label on top does not take touches; a plain view on top covers what is below.
    auto cover = View::create({0, 0, 100, 100});
    panel->addSubview(cover);
    // The cover was added last and lies in front of the button, so it is asked first. Once its
    // interaction is off, the search goes on to the sibling behind it.
    EXPECT_EQ(window->hitTest({20, 20}), cover);
    cover->setUserInteractionEnabled(false);
    EXPECT_EQ(window->hitTest({20, 20}), button);
}

// Records the touches that reach it.
class TouchLog : public Responder {
  public:
    // Does not call the base method, so the touch stops here and goes no further up the chain.
    void touchesEnded_withEvent(const Touch& touch) override {
        (void)touch;
        ++ended;
    }
    int ended = 0;
};

TEST_F(ViewTest, TheResponderChainGoesThroughTheControllerThenTheSuperview) {
    auto window = makeWindow();
    auto root = View::create({0, 0, 320, 568});
    auto child = View::create({0, 0, 10, 10});
    window->addSubview(root);
    root->addSubview(child);
    EXPECT_EQ(child->nextResponder(), root);
    EXPECT_EQ(root->nextResponder(), window);

    auto controller = std::make_shared<TouchLog>();
    root->setControllerResponder(controller);
    EXPECT_EQ(root->nextResponder(), controller);

    // An unhandled touch travels up to the controller.
    Touch touch;
    touch.view = child;
    // The child does not handle the touch, nor does root, so it passes through both before the
    // controller counts it.
    child->touchesEnded_withEvent(touch);
    EXPECT_EQ(controller->ended, 1);

    controller.reset();  // held weakly
    // With the controller gone, the chain falls back to the superview, so no stale responder is
    // left in the middle.
    EXPECT_EQ(root->nextResponder(), window);
}

TEST_F(ViewTest, OneFirstResponderAtATimeAndOnlyInAWindow) {
    auto window = makeWindow();
    auto first = TextField::create({0, 0, 100, 30});
    auto second = TextField::create({0, 40, 100, 30});
    auto offscreen = TextField::create({0, 0, 100, 30});
    window->addSubview(first);
    window->addSubview(second);

    // This field has no window, so it is refused and no first responder is set.
    EXPECT_FALSE(offscreen->becomeFirstResponder());
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_EQ(Responder::currentFirstResponder(), first);
    // Taking the keyboard makes the previous holder give it up, so first needs no explicit resign.
    EXPECT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_FALSE(View::create()->becomeFirstResponder());  // plain views do not take the keyboard

    // Leaving the window gives the keyboard up; so does a forced endEditing.
    second->removeFromSuperview();
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(first->isFirstResponder());

    // A destroyed first responder is no one's keyboard.
    EXPECT_TRUE(first->becomeFirstResponder());
    first->removeFromSuperview();
    auto third = TextField::create({0, 0, 100, 30});
    window->addSubview(third);
    // An assertion, because the final null check would prove nothing if third had never taken the
    // keyboard.
    ASSERT_TRUE(third->becomeFirstResponder());
    window.reset();
    third.reset();
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
}

// Counts its passes and draws a mark.
class Canvas : public View {
  public:
    using View::View;
    void layoutSubviews() override { ++layouts; }
    // The mark is one point high and as wide as the rectangle passed in, so the recorded operation
    // shows which size the last pass drew.
    void drawRect(GraphicsContext& context, const Rect& rect) override {
        ++draws;
        context.setFillColor(Color::redColor());
        context.fillRect({0, 0, rect.size.width, 1});
    }
    int layouts = 0;
    int draws = 0;
};

TEST_F(ViewTest, LayoutAndDrawingRunOnlyForMarkedViews) {
    auto window = makeWindow();
    auto canvas = make<Canvas>(Rect{0, 0, 50, 50});
    window->addSubview(canvas);
    window->layoutIfNeeded();
    window->displayIfNeeded();
    EXPECT_EQ(canvas->layouts, 1);
    EXPECT_EQ(canvas->draws, 1);
    // Stops the test here if nothing was recorded, as the next line indexes the first operation.
    ASSERT_EQ(canvas->drawing().size(), 1u);
    EXPECT_EQ(canvas->drawing()[0].description(), "fillRect {{0, 0}, {50, 1}} #FF0000");

    // The first pass cleared the marks, so repeating both calls must leave the counters alone.
    window->layoutIfNeeded();
    window->displayIfNeeded();
    EXPECT_EQ(canvas->layouts, 1);
    EXPECT_EQ(canvas->draws, 1);

    canvas->setFrame({0, 0, 60, 50});  // a new size asks for both
    canvas->setCenter({100, 100});     // a move asks for neither
    window->layoutIfNeeded();
    window->displayIfNeeded();
    EXPECT_EQ(canvas->layouts, 2);
    EXPECT_EQ(canvas->draws, 2);
    // The first operation already has the new width, so a redraw replaces the recorded drawing
    // instead of adding to it.
    EXPECT_EQ(canvas->drawing()[0].rect.size.width, 60);
}

// Draws a clipped square and a wrapped text, then a line once the clip is lifted.
class ClippingCanvas : public View {
  public:
    using View::View;
    void drawRect(GraphicsContext& context, const Rect&) override {
        // Brackets the clip: restoreState below removes it, so the final line is recorded without
        // one.
        context.saveState();
        context.clipToPath(Path::ellipseInRect({0, 0, 40, 40}));
        context.setFillColor(Color::redColor());
        context.fillRect({0, 0, 40, 40});
        context.drawTextInRect("hello world", {0, 0, 40, 100}, Font::systemFontOfSize(10), Color::redColor(),
                               TextAlignment::Center, LineBreakMode::WordWrap);
        context.restoreState();
        context.strokeLine({0, 0}, {40, 0});
    }
};

TEST_F(ViewTest, DrawingsKeepTheirClipAndTheLayersFlipAndTextWrapsInItsRectangle) {
    auto canvas = make<ClippingCanvas>(Rect{0, 0, 40, 40});
    // Set before the display pass, since the flip is recorded with each operation. It belongs to
    // the layer and not to the saved state, so the line after restoreState is still flipped.
    canvas->layer().setGeometryFlipped(true);
    canvas->displayIfNeeded();
    const auto& drawing = canvas->drawing();
    std::vector<std::string> lines;
    for (const auto& operation : drawing) {
        lines.push_back(operation.description());
    }
    // Each wrapped line of text becomes its own operation. The words are 27.5 wide and cannot
    // share a width of 40, so each is centred at (40 - 27.5) / 2 = 6.25, and the second starts one
    // 12 point line lower. The stroke uses the default black and width 1, since only the fill
    // colour was set.
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "fillRect {{0, 0}, {40, 40}} #FF0000 clip E {{0, 0}, {40, 40}} flipped",
            "text \"hello\" {{6.25, 0}, {27.5, 12}} system 10 #FF0000 center clip E {{0, 0}, {40, 40}} "
            "flipped",
            "text \"world\" {{6.25, 12}, {27.5, 12}} system 10 #FF0000 center clip E {{0, 0}, {40, 40}} "
            "flipped",
            "line {0, 0} {40, 0} #000000 w1 flipped",
        }));
}

TEST_F(ViewTest, AnimationsApplyAtOnceAndCompleteOnTheNextTurnOfTheLoop) {
    auto view = View::create({0, 0, 10, 10});
    int completions = 0;
    // The animation block runs inside this call, so alpha is 0 on return, while the completion is
    // only queued. The duration does not delay it: the next runPending calls it.
    View::animateWithDuration_animations_completion(
        0.3, [&] { view->setAlpha(0); }, view,
        [&](bool finished) {
            EXPECT_TRUE(finished);
            ++completions;
        });
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(completions, 0);
    MainLoop::main().runPending();
    EXPECT_EQ(completions, 1);

    // Never on a destroyed owner.
    auto owner = std::make_shared<int>(0);
    View::animateWithDuration_animations_completion(
        0.3, [] {}, owner, [&](bool) { ++completions; });
    // The owner must go before the loop turns. The queued animation does not keep it alive, and
    // its completion is dropped, so the count stays at 1.
    owner.reset();
    MainLoop::main().runPending();
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace parlivo::ui
