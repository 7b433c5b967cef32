/*
 * Puts the segmented control on a screen, taps its segments by title and checks which actions run,
 * which segment is selected and how the width is shared out. Each action that runs adds its name
 * and the selected index to one shared list, so order and repeats can be compared at once. The
 * control has to be made by showSegments before anything can listen to it or read its states.
 */
#include "messaging/rooms/views/KOVAChatroomSegmentedControl.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

class KOVAChatroomSegmentedControlTest : public ScreenTest {
  protected:
    void showSegments(const std::vector<std::string>& titles, double width = 320) {
        // Each call makes a new control without actions, so the rows of a table test do not hear
        // each other's. The list of what was heard belongs to the fixture and has to be cleared
        // separately.
        control = ui::make<KOVAChatroomSegmentedControl>(ui::Rect{{0, 100}, {width, 44}});
        for (const auto& title : titles) {
            control->insertSegmentWithTitle(title);
        }
        auto screen = std::make_shared<ui::ViewController>();
        screen->view()->addSubview(control);
        show(screen);
    }
    // Registers an action that notes `name` each time it runs.
    void listen(const std::string& name, unsigned events = ui::ValueChanged) {
        control->addTarget_action_forControlEvents(
            owner,
            [this, name](KOVAChatroomSegmentedControl& sender) {
                // The index is read from the sender while the action runs, so an entry such as
                // "a:1" also proves that the selection had changed by then.
                heard.push_back(name + ":" + std::to_string(sender.selectedSegmentIndex()));
            },
            events);
    }
    std::vector<bool> selectedStates() const {
        std::vector<bool> states;
        for (const auto& segment : control->segments()) {
            states.push_back(segment->isSelected());
        }
        return states;
    }

    std::shared_ptr<KOVAChatroomSegmentedControl> control;
    // Its number is not used; only its lifetime counts, as the target that the actions are tied
    // to.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<std::string> heard;
};

// The mask has to be exactly ValueChanged: a mask that merely contains it registers nothing. The
// tap goes to the second segment because a tap on the selected first one would send nothing.
TEST_F(KOVAChatroomSegmentedControlTest, OnlyTheValueChangedMaskRegistersAnAction) {
    const struct {
        unsigned events;
        bool registers;
    } cases[] = {{ui::ValueChanged, true},
                 {ui::TouchUpInside, false},
                 {ui::ValueChanged | ui::TouchUpInside, false},
                 {ui::AllEvents, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.events);
        showSegments({"直播互动", "主播", "在线成员"});
        heard.clear();
        listen("a", row.events);
        driver.tap("主播");
        EXPECT_EQ(heard.size(), row.registers ? 1u : 0u);
    }
}

TEST_F(KOVAChatroomSegmentedControlTest, ATapOnAnotherSegmentRunsEachActionOnceInOrder) {
    showSegments({"直播互动", "主播", "在线成员"});
    listen("a");
    listen("b");
    listen("a");  // registered twice, runs twice
    EXPECT_EQ(selectedStates(), (std::vector<bool>{true, false, false}));

    control->setSelectedSegmentIndex(2);
    EXPECT_TRUE(heard.empty()) << "selecting in code sends nothing";
    EXPECT_EQ(selectedStates(), (std::vector<bool>{false, false, true}));

    driver.tap("在线成员");
    EXPECT_TRUE(heard.empty()) << "the selected segment";

    driver.tap("主播");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_EQ(selectedStates(), (std::vector<bool>{false, true, false}));

    // Drops the only lasting reference to the target. The count stays at the 3 entries of the tap
    // before, while the selection still moves to 0.
    owner.reset();
    driver.tap("直播互动");
    EXPECT_EQ(heard.size(), 3u) << "an action whose target is gone does not run";
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
}

// Each segment gets width divided by count, and its left edge is its index times that: 320 / 4 =
// 80 gives 0, 80, 160 and 240. A single segment takes the full width.
TEST_F(KOVAChatroomSegmentedControlTest, SegmentsShareTheWidthLeftToRight) {
    const struct {
        double width;
        std::vector<std::string> titles;
        std::vector<double> lefts;
        double segmentWidth;
    } cases[] = {{320, {"1", "2", "3", "4"}, {0, 80, 160, 240}, 80},
                 {300, {"直播互动", "主播", "在线成员"}, {0, 100, 200}, 100},
                 {320, {"只有一个"}, {0}, 320}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.width);
        showSegments(row.titles, row.width);
        driver.settle();
        std::vector<double> lefts;
        for (const auto& segment : control->segments()) {
            lefts.push_back(segment->frame().origin.x);
            EXPECT_EQ(segment->frame().size.width, row.segmentWidth);
            EXPECT_EQ(segment->frame().size.height, 44);
        }
        // Comparing the whole list also checks the number of segments, before they are indexed
        // below.
        EXPECT_EQ(lefts, row.lefts);
        for (std::size_t index = 0; index < row.titles.size(); ++index) {
            EXPECT_EQ(control->segments()[index]->tag(), static_cast<int>(index));
        }
    }
}

}  // namespace
}  // namespace parlivo::testing
