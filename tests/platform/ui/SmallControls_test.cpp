/*
 * Exercises small controls by touch and by code: a switch, segments, page dots, a slider, a
 * progress bar, a spinner, a picker and a web view. A rule that returns throughout is that a
 * user's change is reported while a change made by code is silent, so tests count events or
 * compare lists of callbacks. The touch tests place controls in a shared window and tap at window
 * coordinates, which makes the frames part of the arithmetic. Web view loads finish on a turn of
 * the main loop, which the test runs by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TouchDispatch.h"
#include "platform/ui/WebView.h"
#include "tests/platform/ui/TestWindow.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using testing::makeWindow;

class SmallControlsTest : public parlivo::testing::SandboxTest {
  protected:
    std::shared_ptr<testing::TestWindow> window = makeWindow();
    int changes = 0;

    // Adds to one total for whichever controls are registered, so an expected count includes the
    // events of the controls tapped earlier in the test.
    void count(Control& control) {
        control.addTarget(window, ValueChanged, [this](Control&) { ++changes; });
    }
};

TEST_F(SmallControlsTest, TapsChangeValuesAndSendValueChanged) {
    auto toggle = Switch::create({10, 10, 200, 200});
    // A switch keeps its own fixed size and takes only the position from the frame it is given.
    EXPECT_EQ(toggle->frame().size, Switch::kSize);
    auto segments = SegmentedControl::createWithItems({"日", "周", "月"});
    segments->setFrame({0, 100, 300, 29});
    auto dots = PageControl::create({0, 200, 100, 37});
    dots->setNumberOfPages(3);
    auto slider = Slider::create({0, 300, 200, 31});
    slider->setMaximumValue(10);
    for (const auto& control : std::vector<std::shared_ptr<Control>>{toggle, segments, dots, slider}) {
        window->addSubview(control);
        count(*control);
    }

    TouchDispatch::tap(*window, {20, 20});
    EXPECT_TRUE(toggle->isOn());
    toggle->setOn(false);  // code sends nothing
    // One event from the tap; switching it off by code added none.
    EXPECT_EQ(changes, 1);

    // Three segments share 300 points, so x 150 falls in the second one, index 1.
    TouchDispatch::tap(*window, {150, 110});
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    TouchDispatch::tap(*window, {150, 110});  // the same segment again: no change
    segments->setEnabled_forSegmentAtIndex(false, 2);
    // x 250 lies in the third segment, which was just disabled, so the selection stays and no
    // event is sent. The total is 2: one from the switch, one from the segments.
    TouchDispatch::tap(*window, {250, 110});
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 2);

    // A tap in the right half of the dots goes one page on, and one in the left half goes one
    // back. The pages run 0, 1, 2, then stay at 2, then return to 1: three events, which brings
    // the total from 2 to 5.
    TouchDispatch::tap(*window, {80, 210});
    TouchDispatch::tap(*window, {80, 210});
    TouchDispatch::tap(*window, {80, 210});  // already on the last page
    EXPECT_EQ(dots->currentPage(), 2);
    TouchDispatch::tap(*window, {10, 210});
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_EQ(changes, 5);

    // 50 of 200 points is a quarter of the range 0 to 10, hence 2.5.
    TouchDispatch::tap(*window, {50, 310});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    // Limited to the maximum of 10. Set by code, so the last expected event is the one from the
    // tap.
    slider->setValue(42);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_EQ(changes, 6);
}

TEST_F(SmallControlsTest, ProgressAndSpinnerKeepTheirRules) {
    auto bar = ProgressBar::create({0, 0, 200, 40});
    // The height of 40 is ignored: a bar is 2 points high and only its width is free.
    EXPECT_EQ(bar->frame().size, (Size{200, 2}));
    for (const auto& [given, kept] :
         std::vector<std::pair<float, float>>{{1.5f, 1}, {-0.2f, 0}, {0.25f, 0.25f}}) {
        bar->setProgress(given);
        EXPECT_FLOAT_EQ(bar->progress(), kept);
    }
    bar->displayIfNeeded();
    ASSERT_EQ(bar->drawing().size(), 2u);
    // The loop left the progress at 0.25, so the second rectangle drawn is the filled part, 0.25 ×
    // 200 = 50 wide.
    EXPECT_EQ(bar->drawing()[1].rect, (Rect{0, 0, 50, 2}));

    auto spinner = ActivityIndicator::create();
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    // Takes effect at once: a spinner that is already stopped appears as soon as the flag is
    // cleared.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}

class Provinces : public PickerViewDataSource, public PickerViewDelegate {
  public:
    int numberOfComponentsInPickerView(PickerView&) override { return 2; }
    int pickerView_numberOfRowsInComponent(PickerView&, int component) override {
        return component == 0 ? 3 : rows;
    }
    std::optional<std::string> pickerView_titleForRow_forComponent(PickerView&, int row,
                                                                   int component) override {
        // Puts the component before the row, the reverse of the argument order, so a swapped pair
        // would show: row 2 of component 1 reads "1:2".
        return std::to_string(component) + ":" + std::to_string(row);
    }
    void pickerView_didSelectRow_inComponent(PickerView&, int row, int component) override {
        picked.emplace_back(row, component);
    }
    // Rows of the second component only. A test that changes it must reload the picker before the
    // selection follows.
    int rows = 5;
    std::vector<std::pair<int, int>> picked;
};

TEST_F(SmallControlsTest, PickerReadsItsDataSourceAndReportsPicks) {
    auto picker = PickerView::create({0, 0, 320, 100});
    auto data = std::make_shared<Provinces>();
    picker->setDelegate(data);
    picker->setDataSource(data);
    EXPECT_EQ(picker->frame().size.height, PickerView::kHeight);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 5);
    EXPECT_EQ(picker->titleForRow_forComponent(2, 1), "1:2");

    picker->selectRow_inComponent_animated(4, 1, false);  // code: no callback
    // Picking stands for the user's choice and reports it. Component 0 has rows 0 to 2, so row 3
    // is refused and reports nothing.
    EXPECT_TRUE(picker->pickRow_inComponent(2, 0));
    EXPECT_FALSE(picker->pickRow_inComponent(3, 0));
    EXPECT_EQ(data->picked, (std::vector<std::pair<int, int>>{{2, 0}}));

    data->rows = 2;
    picker->reloadComponent(1);
    // Row 4 was selected and only rows 0 and 1 remain, so the selection moves to the last one.
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);  // kept within the new rows
    data->rows = 0;
    picker->reloadAllComponents();
    // With no rows left there is nothing to select, which is shown as -1. The first component
    // still has its 3 rows and keeps row 2.
    EXPECT_EQ(picker->selectedRowInComponent(1), -1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
}

class LoadLog : public WebViewDelegate {
  public:
    bool webView_shouldStartLoadWithRequest_navigationType(WebView&, const std::string& url,
                                                           NavigationType) override {
        // Written before the decision, so a refused address leaves a "should" entry with no
        // "start" after it.
        log.push_back("should " + url);
        return url.find("blocked") == std::string::npos;
    }
    void webViewDidStartLoad(WebView&) override { log.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { log.push_back("finish"); }
    void webView_didFailLoadWithError(WebView&, const std::string& error) override {
        log.push_back("fail " + error);
    }
    std::vector<std::string> log;
};

TEST_F(SmallControlsTest, WebViewRecordsWhatItLoaded) {
    auto web = WebView::create({0, 0, 320, 400});
    auto delegate = std::make_shared<LoadLog>();
    web->setDelegate(delegate);
    // The delegate is asked about the base address, since the HTML itself has none.
    web->loadHTMLString_baseURL("<p>帮助</p>", "http://127.0.0.1/");
    EXPECT_TRUE(web->isLoading());
    MainLoop::main().runPending();
    EXPECT_FALSE(web->isLoading());
    web->loadRequest("http://127.0.0.1/blocked");
    web->loadRequest("http://127.0.0.1/a");
    // Ends the load before the loop turns, so the turn that follows must not add a "finish" for
    // it.
    web->finishLoadWithError("offline");
    MainLoop::main().runPending();
    EXPECT_EQ(delegate->log,
              (std::vector<std::string>{"should http://127.0.0.1/", "start", "finish",
                                        "should http://127.0.0.1/blocked", "should http://127.0.0.1/a",
                                        "start", "fail offline"}));
    // The refused request is not counted as a load, so the records hold only the HTML and the
    // address ending in "a".
    ASSERT_EQ(web->loads().size(), 2u);
    EXPECT_EQ(web->loads()[0].html, "<p>帮助</p>");
    EXPECT_EQ(web->currentLoad()->url, "http://127.0.0.1/a");
    EXPECT_EQ(web->scrollView()->frame(), (Rect{0, 0, 320, 400}));
}

}  // namespace
}  // namespace parlivo::ui
