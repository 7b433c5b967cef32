/*
 * Checks a navigation controller's stack together with what hangs on it: the calls to screens and
 * delegate, the layout of the views, the bar's items and title, and transitions run by a custom
 * animator. Most stack tests push or pop and then run the main loop, which finishes the change,
 * before they look at the result. Screens and delegate write to one shared log, so a single
 * comparison shows the order between them. Other tests work on a bar or an item alone, without a
 * controller, and call for layout themselves.
 */
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PercentDrivenInteractiveTransition.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchDispatch.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ControllerRecorder.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::ui {
namespace {

using testing::RecordingController;
using Log = std::vector<std::string>;

// The application's kind of navigation controller: it overrides pop and calls the base.
class CountingNavigationController : public NavigationController {
  public:
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated) override {
        // Noted before the base does its work, so a pop that the base refuses is counted too.
        pops.push_back(animated);
        return NavigationController::popViewControllerAnimated(animated);
    }
    std::vector<bool> pops;
};

class RecordingDelegate : public NavigationControllerDelegate {
  public:
    // Takes the log that the recording screens write to, so that delegate calls and appearance
    // calls land in one sequence.
    explicit RecordingDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void navigationController_willShowViewController_animated(NavigationController&, ViewController& shown,
                                                              bool) override {
        log_->push_back(std::string("willShow ") + (shown.title()));
    }
    void navigationController_didShowViewController_animated(NavigationController&, ViewController& shown,
                                                             bool) override {
        log_->push_back(std::string("didShow ") + (shown.title()));
    }

  private:
    std::shared_ptr<Log> log_;
};

class NavigationControllerTest : public parlivo::testing::ScreenTest {
  protected:
    // The titles are set before any delegate is attached, because the delegate logs a screen by
    // its title. The controller is made as the counting subclass, so that pops which start inside
    // the framework, such as a tap on the back button, can be seen. In the end the first screen is
    // the root and is on display.
    void SetUp() override {
        ScreenTest::SetUp();
        a->setTitle("A");
        b->setTitle("B");
        c->setTitle("C");
        navigation = NavigationController::withRootViewController<CountingNavigationController>(a);
        window()->setRootViewController(navigation);
        window()->makeKeyAndVisible();
    }
    // Runs the main loop after the push, so that the appearance calls which come at the end of the
    // change have been made when it returns.
    void pushAndSettle(const std::shared_ptr<ViewController>& screen) {
        navigation->pushViewController_animated(screen, true);
        MainLoop::main().runPending();
    }
    void popAndSettle() {
        navigation->popViewControllerAnimated(true);
        MainLoop::main().runPending();
    }
    const std::shared_ptr<NavigationBar>& bar() const { return navigation->navigationBar(); }

    // Has to stay above the three screens: members are initialised in the order they are declared,
    // and each screen takes this pointer when it is made.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<RecordingController> a = std::make_shared<RecordingController>("A", log);
    std::shared_ptr<RecordingController> b = std::make_shared<RecordingController>("B", log);
    std::shared_ptr<RecordingController> c = std::make_shared<RecordingController>("C", log);
    std::shared_ptr<CountingNavigationController> navigation;
};

TEST_F(NavigationControllerTest, StackOperationsKeepTheRootAndTellTheDelegate) {
    const auto delegate = std::make_shared<RecordingDelegate>(log);
    navigation->setDelegate(delegate);
    EXPECT_EQ(navigation->popViewControllerAnimated(true), nullptr);  // never the root

    // Drops what the set-up and the refused pop may have logged, so the next comparison covers the
    // push alone.
    log->clear();
    navigation->pushViewController_animated(b, true);
    navigation->pushViewController_animated(b, true);  // already on the stack
    MainLoop::main().runPending();
    // One set of calls for two pushes: a screen already on the stack is not pushed again. The view
    // is loaded before the delegate hears of the screen, the old screen comes before the new one
    // in each pair, and the delegate's second call comes last.
    EXPECT_EQ(*log, (Log{"B.load", "willShow B", "A.willDisappear", "B.willAppear", "A.didDisappear",
                         "B.didAppear", "didShow B"}));
    EXPECT_EQ(b->navigationController(), navigation);

    pushAndSettle(c);
    // Returns the screens taken off, from the lowest to the top one. They also lose their parent,
    // which the checks below confirm.
    EXPECT_EQ(navigation->popToViewController_animated(a.get(), false),
              (std::vector<std::shared_ptr<ViewController>>{b, c}));
    MainLoop::main().runPending();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a}));
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(navigation->childViewControllers(), (std::vector<std::shared_ptr<ViewController>>{a}));
    EXPECT_TRUE(navigation->popToViewController_animated(c.get(), false).empty());  // not on the stack

    // The null entry is skipped and the second mention of a screen is dropped, the first one
    // keeping its place, so five entries leave three screens. The bar gets one item for each of
    // them, in the same order.
    navigation->setViewControllers_animated({a, b, nullptr, b, c}, false);
    MainLoop::main().runPending();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a, b, c}));
    EXPECT_EQ(navigation->topViewController(), c);
    EXPECT_EQ(bar()->items().size(), 3u);
    EXPECT_EQ(bar()->topItem(), c->navigationItem());
}

TEST_F(NavigationControllerTest, TheTopScreensViewFillsTheControllerUnderTheBarOrBelowIt) {
    EXPECT_EQ(a->view()->superview(), navigation->view());
    // The bar has to be the last subview, or a screen that fills the controller would cover it.
    EXPECT_EQ(navigation->view()->subviews().back(), bar());
    EXPECT_EQ(bar()->frame(), (Rect{0, 20, 320, 44}));
    EXPECT_EQ(a->view()->frame(), (Rect{0, 0, 320, 568}));

    bar()->setTranslucent(false);
    pushAndSettle(b);
    EXPECT_EQ(a->view()->superview(), nullptr);
    // An opaque bar pushes the screen down: status bar and bar take 20 + 44 = 64 points, which
    // leaves 568 - 64 = 504.
    EXPECT_EQ(b->view()->frame(), (Rect{0, 64, 320, 504}));
    navigation->setNavigationBarHidden_animated(true, false);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // Hiding the bar lays out the screen at once, without a run of the main loop, and the screen
    // gets the status bar's 20 points as well.
    EXPECT_EQ(b->view()->frame(), (Rect{0, 0, 320, 568}));
}

TEST_F(NavigationControllerTest, AScreenWithoutTheTopEdgeExtendedStartsBelowATranslucentBar) {
    ASSERT_TRUE(bar()->isTranslucent());
    // Set before the push, so that the view's first layout already respects it. The screen below
    // keeps its own setting, so after the pop it fills the whole height again.
    b->setEdgesForExtendedLayout(RectEdgeNone);
    pushAndSettle(b);
    EXPECT_EQ(b->view()->frame(), (Rect{0, 64, 320, 504}));
    navigation->popViewControllerAnimated(false);
    MainLoop::main().runPending();
    EXPECT_EQ(a->view()->frame(), (Rect{0, 0, 320, 568}));
}

// A screen whose form, a plain view as large as the screen, holds a table of three rows; it
// keeps the rows selected and counts the touches that reach the screen itself.
class FormScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
  public:
    // Form and table exist only once the view has been loaded, so a test has to push the screen
    // before it uses them. The table sits two levels below the screen's view, which is what the
    // inset test needs: the search for a scroll view has to go through the form.
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        form = View::create(Screen::mainScreen().bounds());
        table = TableView::create(form->bounds());
        table->setDataSource(sharedAs<FormScreen>());
        table->setDelegate(sharedAs<FormScreen>());
        form->addSubview(table);
        view()->addSubview(form);
    }
    int tableView_numberOfRowsInSection(TableView&, int) override { return 3; }
    std::shared_ptr<TableViewCell> tableView_cellForRowAtIndexPath(TableView&, const IndexPath& at) override {
        auto cell = TableViewCell::create(TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("row " + std::to_string(at.row));
        return cell;
    }
    void tableView_didSelectRowAtIndexPath(TableView&, const IndexPath& at) override {
        selected.push_back(at.row);
    }
    // Reached only by touches that no view on the way has used; the count shows whether a tap got
    // this far.
    void touchesBegan_withEvent(const Touch&) override { ++touchesBegan; }

    std::shared_ptr<View> form;
    std::shared_ptr<TableView> table;
    std::vector<int> selected;
    int touchesBegan = 0;
};

TEST_F(NavigationControllerTest, ATapThatNoViewTakesReachesTheScreen) {
    const auto screen = std::make_shared<FormScreen>();
    pushAndSettle(screen);
    driver.tap("row 2");  // the table takes a tap on a row
    EXPECT_EQ(screen->selected, std::vector<int>{2});
    EXPECT_EQ(screen->touchesBegan, 0);
    // The table is as large as the screen, so this point still lies on it. With no row there to
    // select, the touch travels up past the form to the screen.
    driver.tapAt(screen->view(), {160, 400});  // below the rows
    EXPECT_EQ(screen->touchesBegan, 1);
    EXPECT_EQ(screen->selected, std::vector<int>{2});
}

// The first scroll view down the screen's first subviews is inset by the status bar and the
// bar, whatever frame the screen gave it, and only while it lies under a translucent bar.
TEST_F(NavigationControllerTest, AScrollViewUnderATranslucentBarStartsBelowIt) {
    const auto screen = std::make_shared<FormScreen>();
    pushAndSettle(screen);
    EXPECT_EQ(screen->form->frame(), (Rect{0, 0, 320, 568}));
    // 20 for the status bar and 44 for the bar. The table itself keeps the full frame; only its
    // inset and its resting offset change.
    EXPECT_EQ(screen->table->contentInset().top, 64);
    EXPECT_EQ(screen->table->scrollIndicatorInsets().top, 64);
    EXPECT_EQ(screen->table->contentOffset(), (Point{0, -64}));
    EXPECT_EQ(driver.snapshot().find("offset="), std::string::npos);  // at rest, not scrolled
    const auto firstRow = screen->table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(firstRow);
    // Converted to the window: the row is at 0 in the table's content and the offset is -64, so it
    // shows at 0 + 64 = 64, right under the bar.
    EXPECT_EQ(firstRow->convertRect_toView(firstRow->bounds(), nullptr).minY(), 64);
    driver.tap("row 0");  // not under the bar
    EXPECT_EQ(screen->selected, std::vector<int>{0});

    // Showing the screen a second time lays it out again. The inset has to be replaced and not
    // added to, or it would come out as 128.
    pushAndSettle(c);
    popAndSettle();  // shown again: nothing added twice
    EXPECT_EQ(screen->table->contentInset().top, 64);
    EXPECT_EQ(screen->table->contentOffset(), (Point{0, -64}));

    // The inset goes away with the bar, and the offset moves back with it; otherwise a gap of 64
    // points would stay above the first row.
    navigation->setNavigationBarHidden_animated(true, false);  // nothing covers it
    EXPECT_EQ(screen->table->contentInset().top, 0);
    EXPECT_EQ(screen->table->contentOffset(), (Point{0, 0}));

    const auto below = std::make_shared<FormScreen>();
    below->setEdgesForExtendedLayout(RectEdgeNone);
    // The bar has to be back before the push, or the zero inset below would only show that it was
    // hidden. This screen's view starts below the bar, so nothing of its table is covered.
    navigation->setNavigationBarHidden_animated(false, false);
    pushAndSettle(below);
    EXPECT_EQ(below->table->contentInset().top, 0);
    EXPECT_EQ(below->table->contentOffset(), (Point{0, 0}));
}

// The controller passes both questions on to its top screen, so the answer changes with a push.
// The local class refuses rotation and allows portrait only, which differs from the answer given
// for the root.
TEST_F(NavigationControllerTest, RotationFollowsTheTopScreen) {
    class Fixed : public ViewController {
      public:
        bool shouldAutorotate() const override { return false; }
        unsigned supportedInterfaceOrientations() const override { return InterfaceOrientationMaskPortrait; }
    };
    EXPECT_TRUE(navigation->shouldAutorotate());
    EXPECT_EQ(navigation->supportedInterfaceOrientations(),
              unsigned{InterfaceOrientationMaskAllButUpsideDown});
    pushAndSettle(std::make_shared<Fixed>());
    EXPECT_FALSE(navigation->shouldAutorotate());
    EXPECT_EQ(navigation->supportedInterfaceOrientations(), unsigned{InterfaceOrientationMaskPortrait});

    // With no screen to ask, the controller answers with no rotation and an empty mask.
    const auto empty = std::make_shared<NavigationController>();
    EXPECT_FALSE(empty->shouldAutorotate());
    EXPECT_EQ(empty->supportedInterfaceOrientations(), 0u);
}

TEST_F(NavigationControllerTest, EveryScreenOnAStackGetsTheArrowOnlyBackButton) {
    // The application's back arrow, as it installs it at launch.
    NavigationBar::appearance().backIndicatorImage =
        Image::imageNamed("nav_back@2x.png")->imageWithRenderingMode(Image::RenderingMode::AlwaysOriginal);
    // The image was set on the shared appearance after the fixture had made its bar, so this also
    // shows that an existing bar picks it up.
    pushAndSettle(b);
    const auto& image = bar()->backIndicatorImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name(), "nav_back@2x.png");
    EXPECT_EQ(image->renderingMode(), Image::RenderingMode::AlwaysOriginal);
    EXPECT_EQ(bar()->backIndicatorTransitionMaskImage(), image);
    // The text of a back button comes from the item below the top one. An empty title on the
    // root's item is therefore what leaves only the arrow on the screen above it.
    ASSERT_NE(a->navigationItem()->backBarButtonItem(), nullptr);
    EXPECT_EQ(a->navigationItem()->backBarButtonItem()->title(), "");

    // The button is placed by layout, so its frame and its superview mean something only after
    // this.
    window()->layoutIfNeeded();
    const auto& back = bar()->backButton();
    ASSERT_EQ(back->superview(), bar());
    EXPECT_EQ(back->currentTitle().value_or(""), "");
    EXPECT_EQ(back->currentImage(), image);

    // A tap on it pops through the controller's own pop.
    const Rect frame = back->convertRect_toView(back->bounds(), nullptr);
    // The tap takes a point in the window, hence the conversion of the button's bounds above. It
    // goes through the normal touch path, so the overridden pop is called and notes an animated
    // pop.
    TouchDispatch::tap(*window(), {frame.midX(), frame.midY()});
    MainLoop::main().runPending();
    EXPECT_EQ(navigation->pops, (std::vector<bool>{true}));
    EXPECT_EQ(navigation->topViewController(), a);
    // Only the root is left, so there is nothing to go back to and the button leaves the bar.
    EXPECT_EQ(back->superview(), nullptr);

    // A screen outside any stack is left alone.
    const auto loose = std::make_shared<ViewController>();
    loose->view();
    EXPECT_EQ(loose->navigationItem()->backBarButtonItem(), nullptr);
}

TEST_F(NavigationControllerTest, AClearBarScreenGetsATransparentBarAndTheNextScreenTheNormalOne) {
    b->clearBar = true;
    pushAndSettle(b);
    const auto background = bar()->backgroundImageForBarMetrics(BarMetrics::Default);
    // An empty image and a null one mean different things: the empty image replaces the background
    // with nothing, which makes the bar transparent, while null stands for the normal background.
    // The same goes for the shadow.
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->isEmpty());
    ASSERT_NE(bar()->shadowImage(), nullptr);
    EXPECT_TRUE(bar()->shadowImage()->isEmpty());
    ViewDescription description;
    bar()->describe(description);
    EXPECT_EQ(description.states, (std::vector<std::string>{"transparent"}));

    pushAndSettle(c);
    EXPECT_EQ(bar()->backgroundImageForBarMetrics(BarMetrics::Default), nullptr);
    EXPECT_EQ(bar()->shadowImage(), nullptr);

    // The pop has to set the clear bar again, since the screen above had put the normal one back.
    // It is not enough to do it on the first push.
    popAndSettle();
    EXPECT_TRUE(bar()->backgroundImageForBarMetrics(BarMetrics::Default)->isEmpty());
}

// ---- Navigation items -------------------------------------------------------------------

class NavigationItemTest : public parlivo::testing::SandboxTest {};

// An item keeps its title in the label that is its title view. Setting a title makes that label if
// there is no title view, or fills the one already there; any other view is left alone, and then
// there is no title to read back.
TEST_F(NavigationItemTest, TitlesLiveInALabelTitleView) {
    NavigationItem plain;
    plain.setTitle("学习");
    const auto label = std::dynamic_pointer_cast<Label>(plain.titleView());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "学习");
    EXPECT_EQ(label->lineBreakMode(), LineBreakMode::TruncateMiddle);
    // The label is made without a size, because it is the bar that sizes and places it during
    // layout.
    EXPECT_EQ(label->frame(), Rect{});
    EXPECT_EQ(plain.title(), "学习");
    plain.setTitle("班级");
    EXPECT_EQ(plain.titleView(), label);  // the same label, new text
    EXPECT_EQ(label->text(), "班级");

    NavigationItem withLabel;
    const auto own = Label::create({0, 0, 50, 20});
    withLabel.setTitleView(own);
    withLabel.setTitle("消息");
    EXPECT_EQ(withLabel.titleView(), own);
    EXPECT_EQ(own->text(), "消息");

    NavigationItem withOtherView;
    const auto segments = View::create({0, 0, 100, 30});
    withOtherView.setTitleView(segments);
    withOtherView.setTitle("我的");
    EXPECT_EQ(withOtherView.titleView(), segments);
    // The title set on the line before is not kept anywhere: the view is no label, so reading
    // gives an empty string, the same as for an item without a title view.
    EXPECT_EQ(withOtherView.title(), "");
    EXPECT_EQ(NavigationItem().title(), "");

    // A screen's title goes the same way.
    const auto screen = std::make_shared<ViewController>();
    // Goes on to the screen's navigation item, so both getters read the same text.
    screen->setTitle("登录");
    EXPECT_EQ(screen->navigationItem()->title(), "登录");
    EXPECT_EQ(screen->title(), "登录");
}

TEST_F(NavigationItemTest, ATitleChangeMarksTheBarForLayout) {
    const auto bar = NavigationBar::create({0, 20, 320, 44});
    const auto item = std::make_shared<NavigationItem>("短");
    bar->pushNavigationItem_animated(item, false);
    bar->layoutIfNeeded();
    // The bar must be clean at this point, or the check after the title change would prove
    // nothing.
    ASSERT_FALSE(bar->needsLayout());
    item->setTitle("a much longer title");
    EXPECT_TRUE(bar->needsLayout());
    bar->layoutIfNeeded();
    // The text is short enough for the bar, so the label gets exactly the width it asks for.
    EXPECT_EQ(item->titleView()->frame().size.width,
              std::dynamic_pointer_cast<Label>(item->titleView())->sizeThatFits({}).width);
}

TEST_F(NavigationItemTest, TheBackButtonShowsWhatTheItemBelowOffers) {
    // The back item's title is optional because an empty title and no back item differ: an empty
    // one is shown as it is, while without a back item the button falls back to the item's own
    // title, and to "Back" when that is empty too.
    struct Case {
        const char* name;
        std::string belowTitle;
        std::optional<std::string> backItemTitle;
        std::string shown;
    };
    for (const Case& entry : std::vector<Case>{{"its back item", "学习", "返回", "返回"},
                                               {"an empty back item", "学习", "", ""},
                                               {"its title", "学习", std::nullopt, "学习"},
                                               {"nothing", "", std::nullopt, "Back"}}) {
        SCOPED_TRACE(entry.name);
        const auto bar = NavigationBar::create({0, 20, 320, 44});
        const auto below = std::make_shared<NavigationItem>(entry.belowTitle);
        if (entry.backItemTitle) {
            below->setBackBarButtonItem(BarButtonItem::withTitle_style_target_action(
                *entry.backItemTitle, BarButtonItem::Style::Plain, {}, {}));
        }
        // Two items are needed: a bar shows a back button only when there is something below the
        // top item.
        bar->setItems_animated({below, std::make_shared<NavigationItem>("top")}, false);
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->backButton()->superview(), bar);
        EXPECT_EQ(bar->backButton()->currentTitle().value_or(""), entry.shown);
    }
    // Hidden by the top item, and replaced by its left items.
    const auto bar = NavigationBar::create({0, 20, 320, 44});
    const auto top = std::make_shared<NavigationItem>("top");
    bar->setItems_animated({std::make_shared<NavigationItem>("below"), top}, false);
    top->setHidesBackButton(true);
    EXPECT_EQ(bar->backButton()->superview(), nullptr);
    top->setHidesBackButton(false);
    top->setLeftBarButtonItem(BarButtonItem::withCustomView(View::create({0, 0, 30, 30})));
    EXPECT_EQ(bar->backButton()->superview(), nullptr);
}

// ---- The bar's layout -------------------------------------------------------------------

class NavigationBarLayoutTest : public parlivo::testing::SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        bar->pushNavigationItem_animated(item, false);
        // Wider than the whole bar, so in these tests the label's width shows the limit the layout
        // sets and not the text's own width.
        item->setTitle("a very long title that needs to be cut down");  // 364 points at 17
    }
    double titleWidth() const { return item->titleView()->frame().size.width; }
    Point titleCenter() const { return item->titleView()->center(); }

    std::shared_ptr<NavigationBar> bar = NavigationBar::create({0, 20, 320, 44});
    std::shared_ptr<NavigationItem> item = std::make_shared<NavigationItem>();
};

TEST_F(NavigationBarLayoutTest, AWideTitleWithoutBarItemsGetsTheWidthLess86Centred) {
    bar->layoutIfNeeded();
    // 320 - 86 = 234, centred at half the bar's size, 160 across and 22 down.
    EXPECT_EQ(titleWidth(), 320 - 86);
    EXPECT_EQ(titleCenter(), (Point{160, 22}));

    // A plain right item (no custom view) does not take the room away.
    item->setRightBarButtonItem(
        BarButtonItem::withTitle_style_target_action("完成", BarButtonItem::Style::Done, {}, {}));
    bar->layoutIfNeeded();
    EXPECT_EQ(titleWidth(), 320 - 86);
}

TEST_F(NavigationBarLayoutTest, TheTitleFitsBetweenTheCustomViews) {
    const auto left = View::create({0, 0, 32, 30});
    const auto right = View::create({0, 0, 30, 30});
    item->setLeftBarButtonItem(BarButtonItem::withCustomView(left));
    item->setRightBarButtonItem(BarButtonItem::withCustomView(right));
    bar->layoutIfNeeded();
    // Centred in height: (44 - 30) / 2 = 7. It ends at 28 + 32 = 60, the left edge for the title's
    // room.
    EXPECT_EQ(left->frame(), (Rect{28, 7, 32, 30}));  // the application's left margin
    EXPECT_EQ(right->frame().maxX(), 312);
    // From the left view's end to the right view's end, less 86: 312 - 60 - 86 = 166.
    EXPECT_EQ(titleWidth(), 312 - 60 - 86);

    // Left view ending at 60, right view ending at 310: 164 points, centred in the bar.
    right->setFrame({280, 7, 30, 30});
    // Lays out only the title, so the right view stays where the test has just put it. The room is
    // now 310 - 60 - 86 = 164.
    bar->layoutLabel();
    EXPECT_EQ(titleWidth(), 164);
    // The middle of the bar, not of the gap between the views, which runs from 60 to 280 and has
    // its middle at 170.
    EXPECT_EQ(titleCenter(), (Point{160, 22}));

    // A short title keeps its own width.
    item->setTitle("学习");
    bar->layoutIfNeeded();
    // Two characters of 17 points each, well inside the room of 164, so nothing is cut.
    EXPECT_EQ(titleWidth(), 34);
    EXPECT_EQ(titleCenter(), (Point{160, 22}));
}

TEST_F(NavigationBarLayoutTest, TheTitleTakesOnlyTheAttributesThatArePresent) {
    const auto label = std::dynamic_pointer_cast<Label>(item->titleView());
    const Color red = Color::redColor();
    label->setTextColor(red);
    TextAttributes fontOnly;
    fontOnly.font = Font::boldSystemFontOfSize(18);
    bar->setTitleTextAttributes(fontOnly);
    bar->layoutIfNeeded();
    EXPECT_EQ(label->font(), Font::boldSystemFontOfSize(18));
    // The attributes named no colour, so the label keeps the one it had.
    EXPECT_EQ(label->textColor(), red);

    TextAttributes colourOnly;
    colourOnly.foregroundColor = Color::whiteColor();
    bar->setTitleTextAttributes(colourOnly);
    bar->layoutIfNeeded();
    // Still the font of the first layout: an attribute missing from the new set leaves the label
    // as it is and does not bring back a default.
    EXPECT_EQ(label->font(), Font::boldSystemFontOfSize(18));
    EXPECT_EQ(label->textColor(), Color::whiteColor());
}

// The bar sets its title's attributes on each of its layouts, as the application's layout did:
// set again as they are, they leave the bar laid out instead of marking it for another layout.
TEST_F(NavigationBarLayoutTest, ALayoutThatSetsTheTitlesAttributesAgainLeavesTheBarLaidOut) {
    TextAttributes attributes;
    attributes.font = Font::boldSystemFontOfSize(18);
    attributes.foregroundColor = Color::whiteColor();
    bar->setTitleTextAttributes(attributes);
    bar->layoutIfNeeded();  // the new font resizes the title: the bar lays it out again
    EXPECT_TRUE(bar->needsLayout());
    // This pass sets the same font and colour again. If setting an equal value marked the bar too,
    // each layout would call for the next and the bar would never come to rest.
    bar->layoutIfNeeded();
    EXPECT_FALSE(bar->needsLayout());
    EXPECT_EQ(std::dynamic_pointer_cast<Label>(item->titleView())->font(), Font::boldSystemFontOfSize(18));
}

// Slides the old screen's view out to the right over 0.3 s, with the new one under it.
class SlideAnimator : public ViewControllerAnimatedTransitioning {
  public:
    double transitionDuration(const TransitionContext&) override { return 0.3; }
    // Both views go into the container, the old one last so that it lies on top while it slides
    // away. The animation block captures by reference, so it has to run before this method
    // returns; the completion holds the context by value and can run later. It has to report the
    // end in either case, since the controller stays in its transition until then, and passes
    // false after a cancel.
    void animateTransition(const std::shared_ptr<TransitionContext>& context) override {
        const auto from = context->viewControllerForKey(TransitionContext::Key::From)->view();
        const auto to = context->viewControllerForKey(TransitionContext::Key::To)->view();
        context->containerView()->addSubview(to);
        context->containerView()->addSubview(from);
        // The same length as transitionDuration gives; the two have to be kept equal, as the
        // interaction reports its duration as 0.3 too.
        View::animateWithDuration_animations_completion(
            0.3,
            [&] {
                from->setCenter(from->center() + Point{320, 0});
            },
            context, [context](bool) { context->completeTransition(!context->transitionWasCancelled()); });
    }
};

// A delegate answering the slide for every push and pop, and an interaction when one is set.
class CustomTransitionDelegate : public RecordingDelegate {
  public:
    using RecordingDelegate::RecordingDelegate;
    std::shared_ptr<ViewControllerAnimatedTransitioning>
    navigationController_animationControllerForOperation_fromViewController_toViewController(
        NavigationController&, NavigationControllerOperation operation, ViewController&,
        ViewController&) override {
        // Records the direction each time an animator is asked for, so a test can tell which
        // changes really started a transition.
        operations.push_back(operation);
        return animator;
    }
    std::shared_ptr<ViewControllerInteractiveTransitioning>
    navigationController_interactionControllerForAnimationController(
        NavigationController&, ViewControllerAnimatedTransitioning&) override {
        // Null until a test sets it, and then the animator runs on its own. Set, it holds the
        // animation and moves it by percentage.
        return interaction;
    }
    std::shared_ptr<SlideAnimator> animator = std::make_shared<SlideAnimator>();
    std::shared_ptr<PercentDrivenInteractiveTransition> interaction;
    std::vector<NavigationControllerOperation> operations;
};

TEST_F(NavigationControllerTest, ACustomTransitionChangesTheStackWhenTheAnimatorCompletes) {
    const auto delegate = std::make_shared<CustomTransitionDelegate>(log);
    navigation->setDelegate(delegate);
    navigation->pushViewController_animated(b, true);
    // The push of the second screen uses the slide as well, so it has to finish before the log is
    // cleared and the next push can start.
    driver.settle();
    log->clear();

    navigation->pushViewController_animated(c, true);
    ASSERT_TRUE(navigation->isInCustomTransition());
    EXPECT_EQ(navigation->topViewController(), b);  // until the animator completes
    // The new screen already belongs to the controller while the stack still ends with the old
    // one: parent and stack change at different moments.
    EXPECT_EQ(c->navigationController(), navigation);
    const auto container = c->view()->superview();
    ASSERT_NE(container, nullptr);
    // The animation plays in a container of its own inside the controller's view, below the bar,
    // and both screens' views move into it for that time.
    EXPECT_EQ(container->superview(), navigation->view());
    EXPECT_EQ(navigation->view()->subviews().back(), bar());  // the bar stays on top
    EXPECT_EQ(b->view()->superview(), container);
    navigation->popViewControllerAnimated(true);  // nothing while it runs
    // The pop in the middle left no trace in the log, and the calls that mark the end of the
    // change are still to come.
    EXPECT_EQ(*log, (Log{"C.load", "willShow C", "B.willDisappear", "C.willAppear"}));

    driver.settle();
    EXPECT_FALSE(navigation->isInCustomTransition());
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a, b, c}));
    EXPECT_EQ(bar()->topItem(), c->navigationItem());
    // When the animator completes, the new view moves from the container to the controller's view
    // and gets its final frame, and the container is taken away together with the old view.
    EXPECT_EQ(c->view()->superview(), navigation->view());
    EXPECT_EQ(c->view()->frame(), (Rect{0, 0, 320, 568}));
    EXPECT_EQ(b->view()->superview(), nullptr);
    EXPECT_EQ(container->superview(), nullptr);
    EXPECT_EQ(*log, (Log{"C.load", "willShow C", "B.willDisappear", "C.willAppear", "B.didDisappear",
                         "C.didAppear", "didShow C"}));
    // Two pushes and no pop: the pop asked for during the transition never got as far as the
    // delegate.
    EXPECT_EQ(delegate->operations,
              (std::vector<NavigationControllerOperation>{NavigationControllerOperation::Push,
                                                          NavigationControllerOperation::Push}));
}

TEST_F(NavigationControllerTest, AnInteractiveTransitionFollowsItsPercentageAndACancelKeepsTheStack) {
    const auto delegate = std::make_shared<CustomTransitionDelegate>(log);
    navigation->setDelegate(delegate);
    navigation->pushViewController_animated(b, true);
    driver.settle();
    log->clear();
    // Set only after the first push, which therefore ran without it. From here on a pop waits for
    // the interaction to move it.
    delegate->interaction = std::make_shared<PercentDrivenInteractiveTransition>();
    const auto& interaction = delegate->interaction;

    // The screen is returned although it is still on the stack, and the cancel below will leave it
    // there: the result tells which screen the pop is about, not that it has gone.
    EXPECT_EQ(navigation->popViewControllerAnimated(true), b);
    EXPECT_EQ(delegate->operations.back(), NavigationControllerOperation::Pop);
    EXPECT_DOUBLE_EQ(interaction->duration(), 0.3);
    EXPECT_EQ(b->view()->frame().minX(), 0);  // held where it began
    interaction->updateInteractiveTransition(0.25);
    // A quarter of the slide's 320 points.
    EXPECT_EQ(b->view()->frame().minX(), 80);
    // Values above 1 are held at 1, so the view stops at the end of the slide, at 320, and not at
    // 640.
    interaction->updateInteractiveTransition(2);
    EXPECT_EQ(b->view()->frame().minX(), 320);
    MainLoop::main().runPending();
    EXPECT_TRUE(navigation->isInCustomTransition());  // nothing completes until it ends

    interaction->cancelInteractiveTransition();
    // A cancel takes the view back to its start at once, but the transition itself is over only
    // after the settling below.
    EXPECT_EQ(b->view()->frame().minX(), 0);
    interaction->updateInteractiveTransition(0.5);  // ended: no more updates
    EXPECT_EQ(b->view()->frame().minX(), 0);
    driver.settle();
    EXPECT_FALSE(navigation->isInCustomTransition());
    // The cancel made the animator report false, so the controller kept the stack, put the old top
    // view back into its own view and removed the other.
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a, b}));
    EXPECT_EQ(b->view()->superview(), navigation->view());
    EXPECT_EQ(a->view()->superview(), nullptr);
    // The calls begin as for a finished pop. The cancel then adds the opposite pair, so that each
    // screen's last "will" matches its "did". The delegate was told that the root would show, but
    // gets no didShow, as it never did.
    EXPECT_EQ(*log, (Log{"willShow A", "B.willDisappear", "A.willAppear", "A.willDisappear", "B.willAppear",
                         "A.didDisappear", "B.didAppear"}));
}

}  // namespace
}  // namespace parlivo::ui
