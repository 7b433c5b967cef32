/*
 * Drives the popup list over a shown screen and checks its size, its rows and how a choice is
 * reported. The fixture puts a base screen into a navigation stack; open() then creates a popup
 * over that screen's view, shows it and waits until it has settled. Taps on rows go from the inner
 * list through the popup to a weakly held delegate, which records the index. The sizes follow from
 * the title and the number of rows, not from the height handed in.
 */
#include "foundation/popups/PopOfSelectBookDownloadView.h"

#include <gtest/gtest.h>

#include "foundation/BaseViewController.h"
#include "platform/ui/Screen.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

// Collects the reported row indexes in order, so a test can tell both which row was chosen and how
// many reports came.
class Chooser : public PopViewDelegate {
  public:
    void popDidSlected(std::int32_t index) override { chosen.push_back(index); }
    std::vector<std::int32_t> chosen;
};

// Keeps the default: does not answer.
class Deaf : public PopViewDelegate {};

// Numbers the rows from 1, while reported indexes start at 0: "第3册" is index 2.
std::vector<std::string> titles(int count) {
    std::vector<std::string> result;
    for (int i = 1; i <= count; ++i) {
        result.push_back("第" + std::to_string(i) + "册");
    }
    return result;
}

class PopOfSelectBookDownloadViewTest : public testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screen = std::make_shared<BaseViewController>();
        showInNavigation(screen);
    }

    std::shared_ptr<PopOfSelectBookDownloadView> open(const std::string& title, int count,
                                                      std::weak_ptr<PopViewDelegate> delegate) {
        // The height of 999 is deliberately wrong for these lists: the popup keeps the origin and
        // the width and works out its own height.
        auto pop = PopOfSelectBookDownloadView::create({60, 120, 200, 999}, title, screen->view(),
                                                       std::move(delegate), titles(count));
        pop->showPopView();
        driver.settle();
        return pop;
    }

    std::shared_ptr<BaseViewController> screen;
    // The popup gets a weak reference, so the fixture has to own the delegate for as long as a
    // test taps.
    std::shared_ptr<Chooser> chooser = std::make_shared<Chooser>();
};

TEST_F(PopOfSelectBookDownloadViewTest, TheListIsSizedByItsRowsUpToSixThenScrollsAtAFixedHeight) {
    struct Case {
        std::string title;
        int count;
        double height;
        double tableHeight;
        bool scrolls;
    };
    // A title adds 32 and a row 44: three titled rows give 3 × 44 + 32 = 164. With eight rows the
    // table stays at 232, less than the 264 of six, and scrolls; the title then makes 232 + 32 =
    // 264.
    for (const Case& test :
         {Case{"", 2, 88, 88, false}, Case{"课本", 3, 164, 132, false}, Case{"课本", 6, 296, 264, false},
          Case{"课本", 8, 264, 232, true}, Case{"", 8, 232, 232, true}}) {
        SCOPED_TRACE(test.title + " " + std::to_string(test.count));
        const auto pop = open(test.title, test.count, chooser);
        const auto& list = pop->selectImgPopView();
        EXPECT_EQ(list->frame(), (ui::Rect{60, 120, 200, test.height}));
        EXPECT_EQ(list->tableView()->frame().size.height, test.tableHeight);
        EXPECT_EQ(list->tableView()->rectForRowAtIndexPath({0, 1}), (ui::Rect{0, 44, 200, 44}));
        EXPECT_EQ(list->tableView()->isScrollEnabled(), test.scrolls);
        EXPECT_EQ(list->tableView()->separatorInset().left, 8);
        EXPECT_EQ(driver.exists("课本"), !test.title.empty());
        // Closes the list before the next case opens its own over the same screen; otherwise the
        // lookup of the title could find the former one.
        list->dismiss();
    }
}

TEST_F(PopOfSelectBookDownloadViewTest, RowsFollowTheTabletScreenAndTheGivenAlignment) {
    ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Tablet);
    // The profile changes the screen's bounds, and the window is given them by hand before the
    // popup is laid out.
    window()->setFrame(ui::Screen::mainScreen().bounds());
    auto pop = PopOfSelectBookDownloadView::create({100, 100, 300, 0}, "课本", screen->view(), chooser,
                                                   titles(8), ui::Color::redColor(), 1);
    pop->showPopView();
    driver.settle();
    const auto& table = pop->selectImgPopView()->tableView();
    // A given height of 0 is replaced as well, and the result equals the phone's for eight titled
    // rows.
    EXPECT_EQ(pop->selectImgPopView()->frame().size.height, 264);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).size.height, 44);
    EXPECT_EQ(table->separatorInset().left, 8);
    const auto cell = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(cell->backgroundColor(), ui::Color::whiteColor());
}

TEST_F(PopOfSelectBookDownloadViewTest, ATappedRowIsReportedAndClosesTheListATouchOutsideOnlyCloses) {
    const auto pop = open("课本", 3, chooser);
    driver.tap("第3册");
    EXPECT_EQ(chooser->chosen, std::vector<std::int32_t>{2});
    EXPECT_FALSE(pop->selectImgPopView()->isShowing());

    // The same popup can be shown again after it was closed. The point x = 10 lies left of the
    // list, which starts at 60, so the touch closes it and the earlier report stays the only one.
    pop->showPopView();
    driver.tapAt(window(), {10, 540});
    EXPECT_FALSE(pop->selectImgPopView()->isShowing());
    EXPECT_EQ(chooser->chosen.size(), 1u);
}

TEST_F(PopOfSelectBookDownloadViewTest, WithoutAnAnsweringDelegateTheListStillCloses) {
    const auto deaf = std::make_shared<Deaf>();
    // Covers a delegate that keeps the default method and no delegate at all; closing must not
    // depend on whether somebody takes the report.
    for (const std::shared_ptr<PopViewDelegate>& delegate :
         {std::shared_ptr<PopViewDelegate>(deaf), std::shared_ptr<PopViewDelegate>()}) {
        const auto pop = open("", 2, delegate);
        driver.tap("第1册");
        EXPECT_FALSE(pop->selectImgPopView()->isShowing());
    }
}

}  // namespace
}  // namespace parlivo
