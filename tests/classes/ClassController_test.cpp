/*
 * Drives the class list screen against a scripted server and checks paging, failed and late
 * replies, the plus pop-up, and the routes that leave the list and come back to it. SetUp signs in
 * a student and serves 25 classes; a test may change the replies first, then calls open(), which
 * builds the screen and keeps it in home_ and navigation_. Most helpers read those two members, so
 * they need open() first, or the assignment by hand that the tab bar test makes. Tests note
 * requestsTo before an action and hand that count to pagesAsked, which leaves earlier requests out
 * of the comparison.
 */
#include "classes/ClassController.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/TabBarMainController.h"
#include "classes/ClassOfCreateController.h"
#include "classes/ClassOfJoinInController.h"
#include "classes/ClassTabBarController.h"
#include "classes/JoinDetailClassController.h"
#include "fixtures/replies/ClassReplies.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/widgets/ListPopup.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Not;

class ClassControllerTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ClassReplies::signIn(1001, ClassReplies::kStudentRole, "李雷");
        // 25 classes make two full pages and a last one of 5, so pull-ups have both a middle page
        // and an end to reach.
        serveClasses(25);
    }

    // "班级1".."班级<total>", ten a page; a page in `failing` answers that reply instead.
    void serveClasses(int total, std::map<int, Reply> failing = {}) {
        // Both values are copied into the handler, which runs after this function has returned;
        // references to the parameters would dangle. Calling serveClasses again in mid-test is how
        // a test changes what the server answers from then on.
        server.on("POST", apiPath(endpoint::kClassList), [total, failing](const ReceivedRequest& request) {
            const int page = pageOf(request);
            const auto found = failing.find(page);
            return found != failing.end() ? found->second : ClassReplies::classPage(page, total);
        });
    }
    static int pageOf(const ReceivedRequest& request) {
        // A request without a page field counts as page 1; a value that is not a number would make
        // stoi throw.
        return std::stoi(request.formValue("page").value_or("1"));
    }

    // Each call puts a new screen into home_ and navigation_, so looped cases don't inherit rows
    // or page numbers. The wait lets the first page arrive before the test looks at the list.
    std::shared_ptr<ClassController> open() {
        home_ = std::make_shared<ClassController>();
        navigation_ = showInNavigation(home_);
        waitForIdle();
        return home_;
    }
    std::shared_ptr<ui::View> table() const { return home_->classView()->tableV(); }
    // The last name tells how far the list has loaded: "班级10" after one page, "班级20" after two.
    // The empty check comes first because back() on an empty vector is undefined.
    std::string lastClassName() const {
        const auto& classes = home_->array_class();
        return classes.empty() ? "" : classes.back()->name();
    }
    void tapPlus() { driver.tap(home_->navigationItem()->rightBarButtonItem()->customView()); }
    std::shared_ptr<ui::ViewController> top() const { return navigation_->topViewController(); }

    std::shared_ptr<ClassController> home_;
    std::shared_ptr<BaseNavigationController> navigation_;
};

TEST_F(ClassControllerTest, PagesComeTenAtATimeUntilTheTotal) {
    struct Case {
        int total;
        int pullUps;
        std::vector<std::string> pages;
        bool emptyPanel;
    };
    // The last pull-up of the 10 and 25 cases must send nothing. With 25, opening asks for page 1,
    // two pull-ups ask for 2 and 3, and the third finds all 25 rows present.
    const Case cases[] = {
        {0, 0, {"1"}, true},
        {10, 1, {"1"}, false},  // all in at once: the pull-up asks nothing
        {25, 3, {"1", "2", "3"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("total " + std::to_string(c.total));
        serveClasses(c.total);
        // Counted before open(), because opening itself sends the request for page 1.
        const auto before = requestsTo(endpoint::kClassList);
        open();
        for (int n = 0; n < c.pullUps; ++n) {
            pullUp(table());
            waitForIdle();
        }
        EXPECT_EQ(pagesAsked(endpoint::kClassList, before), c.pages);
        EXPECT_EQ(home_->array_class().size(), static_cast<std::size_t>(c.total));
        EXPECT_EQ(home_->total(), c.total);
        EXPECT_TRUE(home_->classView()->loadMoreControl()->hasNoMoreData());
        EXPECT_EQ(!home_->classView()->bgView()->isHidden(), c.emptyPanel);
        const auto sent = server.lastRequest(apiPath(endpoint::kClassList));
        EXPECT_EQ(sent->formValue("rows"), "10");
    }
    // home_ is still the screen of the last case, with all 25 rows loaded. The refresh goes back
    // to 10 of 25, so the no-more-data mark has to be cleared or pages 2 and 3 could not be pulled
    // again.
    pullDown(table());  // a refresh starts over: more may have come
    waitForIdle();
    EXPECT_FALSE(home_->classView()->loadMoreControl()->hasNoMoreData());
}

// The page number may advance only when a page succeeds. After page 2 fails, page() is still 1 and
// the next pull-up asks for 2 again; had it advanced, rows 11 to 20 would be skipped.
TEST_F(ClassControllerTest, AFailedPageShowsNothingKeepsTheRowsAndIsAskedForAgain) {
    const std::pair<const char*, Reply> failures[] = {
        {"no answer", Reply::withStatus(500)},
        {"refused", Reply::envelope(false, "请稍后再试")},
    };
    for (const auto& [name, reply] : failures) {
        SCOPED_TRACE(name);
        serveClasses(25, {{2, reply}});
        const auto before = requestsTo(endpoint::kClassList);
        open();
        pullUp(table());
        waitForIdle();
        EXPECT_THAT(driver.snapshot(), Not(ShowsText("请稍后再试")));
        EXPECT_FALSE(driver.existsKind("Hud"));
        EXPECT_EQ(lastClassName(), "班级10");
        EXPECT_EQ(home_->page(), 1);

        // The same screen stays open while the server recovers, so the retry builds on the ten
        // rows already there.
        serveClasses(25);
        pullUp(table());
        waitForIdle();
        EXPECT_EQ(lastClassName(), "班级20");
        EXPECT_EQ(pagesAsked(endpoint::kClassList, before), (std::vector<std::string>{"1", "2", "2"}));
    }
}

TEST_F(ClassControllerTest, APageTwoOvertakenByARefreshIsDropped) {
    open();
    ReplyGate gate;
    auto asked = std::make_shared<std::atomic<int>>(0);
    server.on("POST", apiPath(endpoint::kClassList), [&gate, asked](const ReceivedRequest& request) {
        // The counter is touched only for page 2, because && stops early otherwise. The first page
        // 2 request therefore gets the old names and is held, while a refresh for page 1 is
        // answered at once.
        const bool oldPageTwo = pageOf(request) == 2 && asked->fetch_add(1) == 0;
        const auto reply = ClassReplies::classPage(pageOf(request), 25, oldPageTwo ? "旧班级" : "新班级");
        return oldPageTwo ? gate.hold(reply)(request) : reply;
    });
    pullUp(table());
    // Called without waiting after the pull-up, so the refresh overlaps the page that is still
    // held.
    home_->pullToRefreshData();
    // Waits for the refreshed rows themselves, not for idleness, since the held reply is still
    // outstanding.
    ASSERT_TRUE(eventually([&] { return lastClassName() == "新班级10"; }));
    gate.open();
    waitForIdle();
    // Appending the late page would give 20 rows ending in "旧班级20".
    EXPECT_EQ(home_->array_class().size(), 10u);
    EXPECT_EQ(lastClassName(), "新班级10");
}

TEST_F(ClassControllerTest, ThePlusPopUpOffersCreationToATeacherAndJoiningToEveryoneElse) {
    struct Case {
        std::int32_t role;
        std::string row;
        bool creates;
    };
    // Role 3 alone is offered creation; the other three get the joining row.
    const Case cases[] = {
        {3, "创建班级", true}, {4, "加入班级", false}, {5, "加入班级", false}, {6, "加入班级", false}};
    for (const auto profile : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        useDevice(profile);
        // Read after useDevice, since the expected right edge depends on the chosen device's
        // width.
        const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
        for (const auto& c : cases) {
            SCOPED_TRACE("role " + std::to_string(c.role) + (screenWidth > 320 ? " tablet" : " phone"));
            ClassReplies::signIn(1001, c.role);
            open();
            tapPlus();
            const auto popup = home_->lastPopSelectView();
            ASSERT_TRUE(popup);
            EXPECT_EQ(popup->array_PopMenu_title(), std::vector<std::string>{c.row});
            const auto frame = popup->selectImgPopView()->frame();
            // The pop-up sits flush with the right edge: on a phone 320 wide, its width of 120
            // puts the left edge at 200.
            EXPECT_DOUBLE_EQ(frame.origin.x + frame.size.width, screenWidth);
            EXPECT_DOUBLE_EQ(frame.origin.y, 64);
            if (profile == ui::DeviceProfile::Phone) {
                EXPECT_DOUBLE_EQ(frame.size.width, 120);
            }
            driver.tap(c.row);
            waitForIdle();
            EXPECT_EQ(topScreen<ClassOfCreateController>(navigation_) != nullptr, c.creates);
            EXPECT_EQ(topScreen<ClassOfJoinInController>(navigation_) != nullptr, !c.creates);
        }
    }
}

TEST_F(ClassControllerTest, ARowOpensItsClassInTheTabBarAndARowBeyondTheListNothing) {
    serveClasses(3);
    open();
    // Three classes occupy rows 0 to 2, so row 3 is the first one past the end. It is called
    // directly because there is no such row to tap.
    home_->editClassInIndex({0, 3});
    driver.settle();
    EXPECT_FALSE(navigation_->presentedViewController());

    driver.tap("班级2");
    waitForIdle();
    const auto tabBar = ClassTabBarController::sharedClassTabBar();
    EXPECT_EQ(navigation_->presentedViewController(), tabBar);
    ASSERT_TRUE(tabBar->modelOfClass());
    EXPECT_EQ(tabBar->modelOfClass()->name(), "班级2");

    // Counted while the tab bar covers the list, so the one request for page 1 must come from the
    // list showing again after the dismissal.
    const auto before = requestsTo(endpoint::kClassList);
    navigation_->dismissViewControllerAnimated_completion(false);
    waitForIdle();
    EXPECT_THAT(pagesAsked(endpoint::kClassList, before), ElementsAre("1"));
}

TEST_F(ClassControllerTest, ReturningFromCreationReloadsPageOne) {
    ClassReplies::signIn(1001, ClassReplies::kTeacherRole);
    open();
    // Loads a second page first: 10 rows at the end then prove that the reload replaced the 20
    // rows instead of adding to them.
    pullUp(table());
    waitForIdle();
    home_->gotoCreateClassView();
    waitForIdle();
    const auto before = requestsTo(endpoint::kClassList);
    driver.tapId("back");
    waitForIdle();
    EXPECT_THAT(pagesAsked(endpoint::kClassList, before), ElementsAre("1"));
    EXPECT_EQ(home_->array_class().size(), 10u);
}

TEST_F(ClassControllerTest, AStudentJoinsByNumberAndLandsOnTheReloadedList) {
    server.on("POST", apiPath(endpoint::kClassDetails),
              Reply::envelope(true, ClassReplies::classObject(42, "四年级(1)班")));
    server.on("POST", apiPath(endpoint::kJoinClass), Reply::envelope(true, nullptr));
    // Must come before the tab bar is shown, so that the list opens empty with its panel and the
    // joining button.
    serveClasses(0);
    const auto tabs = showInTabBar();
    driver.tap("班级");
    waitForIdle();
    // The tab bar creates this screen itself, so the two members are filled from it here in place
    // of open().
    home_ = rootScreen<ClassController>(tabs->navClass());
    ASSERT_TRUE(home_);
    navigation_ = tabs->navClass();
    EXPECT_THAT(driver.snapshot(), ShowsText("你还未加入班级"));

    driver.tap("加入班级");
    waitForIdle();
    driver.typeInto("请填写班级编号", " C42 ");
    driver.tap("下一步");
    waitForIdle();
    ASSERT_TRUE(topScreen<JoinDetailClassController>(navigation_));
    // The list gains its class before the join is sent, so the reload that follows has something
    // new to show.
    serveClasses(1);
    const auto before = requestsTo(endpoint::kClassList);
    driver.tap("加入");
    waitForIdle();

    // The number form and the details screen were both stacked on the list; joining has to take
    // both away.
    EXPECT_EQ(top(), home_);
    EXPECT_THAT(pagesAsked(endpoint::kClassList, before), ElementsAre("1"));
    EXPECT_THAT(driver.snapshot(), ShowsText("班级1"));
    EXPECT_EQ(server.lastRequest(apiPath(endpoint::kJoinClass))->formValue("classId"), "42");
}

}  // namespace
}  // namespace parlivo::testing
