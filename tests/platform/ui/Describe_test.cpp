/*
 * Checks the description that each kind of view gives of itself: the texts it shows and short
 * words for its state. The test is a table in which each case builds one view and lists the texts
 * and states expected of it. One loop builds the view, asks it to describe itself and compares
 * both lists exactly, order included. No window is involved, so a description has to come from the
 * view's own state.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "tests/support/SandboxTest.h"

namespace parlivo::ui {
namespace {

using Strings = std::vector<std::string>;

// Two components of five rows each, enough for a selection that differs between the components.
class TwoWheels : public PickerViewDataSource {
  public:
    int numberOfComponentsInPickerView(PickerView&) override { return 2; }
    int pickerView_numberOfRowsInComponent(PickerView&, int) override { return 5; }
};

// One row of the table. The view is built by a function and not stored, so it is made inside the
// loop, under the trace that names the case.
struct Case {
    const char* name;
    std::function<std::shared_ptr<View>()> make;
    Strings texts;
    Strings states;
};

class DescribeTest : public parlivo::testing::SandboxTest {};

TEST_F(DescribeTest, EachKindTellsItsTextsAndStateWords) {
    const auto wheels = std::make_shared<TwoWheels>();
    const std::vector<Case> cases = {
        {"plain label",
         [] {
             auto label = Label::create();
             label->setText("学习 English");
             return label;
         },
         {"学习 English"},
         {}},
        {"attributed label",
         [] {
             auto label = Label::create();
             label->setAttributedText(AttributedString("Unit 3"));
             return label;
         },
         {"Unit 3"},
         {}},
        {"empty label", [] { return Label::create(); }, {}, {}},
        {"button shows the title of its state",
         [] {
             auto button = Button::create();
             button->setTitle_forState("Play", ControlStateNormal);
             button->setTitle_forState("Pause", ControlStateSelected);
             // Selected and disabled at once: the title follows the selected state, and the state
             // words come out with "selected" first.
             button->setSelected(true);
             button->setEnabled(false);
             return button;
         },
         {"Pause"},
         {"selected", "disabled"}},
        {"button with an attributed title only",
         [] {
             auto button = Button::create();
             // With no plain title set, the text is taken from the attributed one. The highlighted
             // state has no title, so it shows the normal state's.
             button->setAttributedTitle_forState(AttributedString("Next"), ControlStateNormal);
             button->setHighlighted(true);
             return button;
         },
         {"Next"},
         {"highlighted"}},
        {"field with text",
         [] {
             auto field = TextField::create();
             field->setText("138");
             // The placeholder is set to show that it is left out, both as text and as state word,
             // once the field has a text.
             field->setPlaceholder("手机号");
             return field;
         },
         {"138"},
         {}},
        {"empty field shows its placeholder",
         [] {
             auto field = TextField::create();
             field->setPlaceholder("手机号");
             return field;
         },
         {"手机号"},
         {"placeholder"}},
        {"secure field never shows its text",
         [] {
             auto field = TextField::create();
             field->setSecureTextEntry(true);
             // Three characters give three bullets: the emoji counts as one, although it takes
             // several bytes.
             field->setText("pw😀");
             return field;
         },
         {"•••"},
         {}},
        {"text view, scrolled",
         [] {
             auto view = TextView::create({0, 0, 100, 40});
             view->setText("line one\nline two");
             // An offset other than zero adds a state word, in which the whole number 0 is written
             // without decimals.
             view->setContentOffset({0, 12.5});
             return view;
         },
         {"line one\nline two"},
         {"offset=0,12.5"}},
        {"switch",
         [] {
             auto control = Switch::create();
             control->setOn(true);
             return control;
         },
         {},
         {"on"}},
        {"slider keeps float values short",
         [] {
             auto slider = Slider::create();
             // The float nearest to 0.3 is about 0.300000012 as a double, so printing it at full
             // precision would not give "0.3".
             slider->setValue(0.3f);
             return slider;
         },
         {},
         {"value=0.3"}},
        {"page control counts from one",
         [] {
             auto dots = PageControl::create();
             dots->setNumberOfPages(5);
             // The index counts from zero, so page 1 of 5 is described as "2/5".
             dots->setCurrentPage(1);
             return dots;
         },
         {},
         {"page=2/5"}},
        {"page control without pages", [] { return PageControl::create(); }, {}, {}},
        {"segmented control",
         [] {
             auto segments = SegmentedControl::createWithItems({"词汇", "语法"});
             // Unlike the page control, the segment is described by its zero-based index: the
             // second one is "selected=1".
             segments->setSelectedSegmentIndex(1);
             return segments;
         },
         {"词汇", "语法"},
         {"selected=1"}},
        {"progress bar",
         [] {
             auto bar = ProgressBar::create();
             bar->setProgress(0.25f);
             return bar;
         },
         {},
         {"progress=0.25"}},
        {"spinning indicator",
         [] {
             auto spinner = ActivityIndicator::create();
             spinner->startAnimating();
             return spinner;
         },
         {},
         {"animating"}},
        {"image view names its image",
         [] { return ImageView::createWithImage(Image::imageNamed("nav_back")); },
         {},
         {"image=nav_back"}},
        {"web view with a page",
         [] {
             auto web = WebView::create();
             web->loadRequest("https://example.org/a");
             MainLoop::main().runPending();  // the load finishes on the next turn
             return web;
         },
         {},
         {"url=https://example.org/a"}},
        {"web view loading markup",
         [] {
             auto web = WebView::create();
             // The main loop is not run here, in contrast to the case above, so the page is still
             // described as loading.
             web->loadHTMLString_baseURL("<p>hi</p>", "");
             return web;
         },
         {},
         {"html", "loading"}},
        {"picker",
         [wheels] {
             auto picker = PickerView::create();
             picker->setDataSource(wheels);
             // Row 3 is chosen in the second component while the first stays at row 0, hence
             // "0,3": one row for each component, in order.
             picker->selectRow_inComponent_animated(3, 1, false);
             return picker;
         },
         {},
         {"selected=0,3"}},
        {"scroll view at rest",
         [] {
             // An offset of zero adds no state word, so both lists stay empty.
             return ScrollView::create({0, 0, 10, 10});
         },
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewDescription description;
        // The view is a temporary let go at the end of this statement, so the description must
        // hold its own strings for the comparisons below.
        c.make()->describe(description);
        EXPECT_EQ(description.texts, c.texts);
        EXPECT_EQ(description.states, c.states);
    }
}

}  // namespace
}  // namespace parlivo::ui
