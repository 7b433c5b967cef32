/*
 * Checks the popup that offers the voice actions: its layout, its initial selection and how a
 * touch ends it. Each test opens it over a plain screen through one helper, whose callbacks log
 * choices and cancellations as texts in a shared list. Comparing that whole list shows both that
 * the expected report came and that no other did.
 */
#include "voice/PopActionSelectView.h"

#include <gtest/gtest.h>

#include "foundation/BaseViewController.h"
#include "tests/support/screens/ScreenTest.h"
#include "voice/VoiceSettings.h"

namespace parlivo {
namespace {

class PopActionSelectViewTest : public testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screen = std::make_shared<BaseViewController>();
        showInNavigation(screen);
    }

    std::shared_ptr<PopActionSelectView> open(std::vector<std::string> actions, std::int32_t selected) {
        // The popup is handed only the selected index; its actions come through the shared
        // settings, so they are set before it is created.
        VoiceSettings::sharedSettings()->setActions(std::move(actions));
        auto pop = PopActionSelectView::create(selected);
        pop->setSelectedActionAtIndex(
            [this](int index) { events.push_back("chose " + std::to_string(index)); });
        pop->setSelectCanceled([this] { events.push_back("cancelled"); });
        pop->showInView(screen->view());
        driver.settle();
        return pop;
    }

    std::shared_ptr<BaseViewController> screen;
    std::vector<std::string> events;
};

TEST_F(PopActionSelectViewTest, TheListAndItsBubbleAreCentredAndSizedByTheActions) {
    struct Case {
        std::vector<std::string> actions;
        double listHeight;
    };
    // Four actions give 160, so 40 a row. The 140 wide list is centred in 320 by x = (320 - 140) /
    // 2 = 90. The bubble starts 15 above the list and ends level with it, so with no actions it is
    // still 15 high.
    for (const Case& test : {Case{{"跟读", "自读", "对话", "背课文"}, 160}, Case{{}, 0}}) {
        const auto pop = open(test.actions, 0);
        EXPECT_EQ(pop->frame(), (ui::Rect{0, 0, 320, 568}));
        EXPECT_EQ(pop->tableView()->frame(), (ui::Rect{90, 73, 140, test.listHeight}));
        EXPECT_EQ(pop->bubble()->frame(), (ui::Rect{90, 58, 140, test.listHeight + 15}));
        EXPECT_FALSE(pop->tableView()->isScrollEnabled());
        pop->dismss();
    }
}

TEST_F(PopActionSelectViewTest, TheCurrentActionIsSelectedAndTappingItStillReportsAndCloses) {
    const auto pop = open({"跟读", "自读", "对话", "背课文"}, 2);
    EXPECT_EQ(pop->tableView()->indexPathForSelectedRow(), (ui::IndexPath{0, 2}));
    driver.tap("对话");
    EXPECT_EQ(events, std::vector<std::string>{"chose 2"});
    EXPECT_EQ(pop->superview(), nullptr);

    events.clear();
    const auto other = open({"跟读", "自读"}, 5);  // outside the list: nothing selected
    EXPECT_FALSE(other->tableView()->indexPathForSelectedRow());
    driver.tap("跟读");
    EXPECT_EQ(events, std::vector<std::string>{"chose 0"});
}

TEST_F(PopActionSelectViewTest, ATouchOutsideTheListCancelsOnlyAndATouchOnItsBubbleEdgeToo) {
    const auto pop = open({"跟读", "自读"}, 0);
    // y = 65 lies between the bubble's top at 58 and the list's at 73.
    driver.tapAt(pop, {160, 65});  // the bubble above the list
    EXPECT_EQ(events, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(pop->superview(), nullptr);

    events.clear();
    const auto empty = open({}, 0);
    driver.tapAt(empty, {160, 400});
    EXPECT_EQ(events, std::vector<std::string>{"cancelled"});
    EXPECT_EQ(empty->superview(), nullptr);
}

}  // namespace
}  // namespace parlivo
