// A complete paged-list screen and its tests, to copy for the list screens (classes, members,
// notices, conversations): ten rows a page from the server, a pull-down to refresh, a pull-up
// for the next page, a hint while the list is empty, and a tip when a page does not come. The
// screen is written on the request sender and PagedList (foundation/); the tests are user flows
// on ScreenTest: given the server answers X, when I pull or leave, I see Z.
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/NetworkServiceClass.h"
#include "fixtures/replies/ClassReplies.h"
#include "foundation/BaseViewController.h"
#include "foundation/PagedList.h"
#include "foundation/views/UITableViewCreation.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "records/ModelClass.h"
#include "records/ModelClassList.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Not;
using testing::Reply;
using testing::ShowsText;

// "我的班级": the user's classes, ten a page.
class ClassListScreen : public BaseViewController, public ui::TableViewDataSource {
  public:
    static constexpr std::int64_t kRows = 10;

    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        setTitle("我的班级");
        table_ = UITableViewCreation::createTableViewWithFrame_style_backgroundColor_delegate_dataSource(
            view()->bounds(), ui::TableViewStyle::Plain, std::nullopt, {},
            std::dynamic_pointer_cast<ui::TableViewDataSource>(shared_from_this()));
        table_->registerClass_forCellReuseIdentifier<ui::TableViewCell>("class");
        view()->addSubview(table_);

        auto hint = ui::Label::create({0, 200, 320, 21});
        hint->setText("你还未加入班级");
        hint->setHidden(true);
        view()->addSubview(hint);
        classes_.setEmptyView(hint);

        // How a page is asked for; PagedList keeps the page counter, the controls and the rows.
        classes_.attach(*this, table_, [this](std::int32_t page) {
            requests().send(
                NetworkServiceClass::requestClassGetListWithPage_rows_success_failure, page, kRows,
                classes_
                    .reply([](const std::shared_ptr<ModelClassList>& list) {
                        return list ? Classes::Page{list->classList, list->total} : Classes::Page{};
                    })
                    .orTip("加载失败"));
        });
        classes_.refresh();
    }

    int tableView_numberOfRowsInSection(ui::TableView&, int) override {
        return static_cast<int>(classes_.rows().size());
    }

    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(
        ui::TableView& table, const ui::IndexPath& indexPath) override {
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("class", indexPath);
        cell->textLabel()->setText(classes_.rows().at(static_cast<std::size_t>(indexPath.row))->name());
        return cell;
    }

  private:
    using Classes = PagedList<std::shared_ptr<ModelClass>>;

    std::shared_ptr<ui::TableView> table_;
    Classes classes_;
};

class ExamplePagedListScreenTest : public testing::ScreenTest {
  protected:
    static constexpr const char* kList = endpoint::kClassList;

    void SetUp() override {
        ScreenTest::SetUp();
        serveClasses(25);
    }

    // The server's classes, "班级1" to "班级<total>", ten a page; a page in `failing` answers
    // with that reply instead. The route is set anew for each change, so the server's thread
    // never reads what the test changes.
    void serveClasses(int total, std::map<int, Reply> failing = {}) {
        server.on("POST", apiPath(kList), [total, failing](const testing::ReceivedRequest& request) {
            const int page = pageOf(request);
            const auto found = failing.find(page);
            return found != failing.end() ? found->second
                                          : testing::ClassReplies::classPage(page, total, "班级");
        });
    }

    static int pageOf(const testing::ReceivedRequest& request) {
        return std::stoi(request.formValue("page").value_or("1"));
    }
    void open() {
        showInNavigation(std::make_shared<ClassListScreen>());
        testing::waitForIdle();
    }
    std::shared_ptr<ui::View> table() const { return driver.findByKind("TableView"); }
    void scrollToTheEnd() {
        while (driver.scroll(table(), {0, 200})) {
        }
    }
    // The bottom row once the user has scrolled to the end ("" without rows).
    std::string lastRow() {
        scrollToTheEnd();
        std::shared_ptr<ui::TableViewCell> last;
        for (const auto& view : driver.findAllByKind("TableViewCell")) {
            auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(view);
            if (!last || cell->frame().origin.y > last->frame().origin.y) {
                last = cell;
            }
        }
        return last ? last->textLabel()->text() : "";
    }
};

TEST_F(ExamplePagedListScreenTest, PullingUpLoadsPageAfterPageUntilTheTotalAndPullingDownStartsAgain) {
    open();
    EXPECT_EQ(lastRow(), "班级10");

    pullUp(table());
    testing::waitForIdle();
    EXPECT_EQ(lastRow(), "班级20");
    pullUp(table());
    testing::waitForIdle();
    EXPECT_EQ(lastRow(), "班级25");
    EXPECT_THAT(driver.snapshot(), ShowsText("已经全部加载完毕"));
    pullUp(table());  // all 25 are here: nothing is asked
    testing::waitForIdle();
    EXPECT_EQ(pagesAsked(kList), (std::vector<std::string>{"1", "2", "3"}));

    serveClasses(12);
    pullDown(table());
    testing::waitForIdle();
    EXPECT_EQ(lastRow(), "班级10");
    EXPECT_THAT(driver.snapshot(), ShowsText("上拉加载更多"));
    pullUp(table());
    testing::waitForIdle();
    EXPECT_EQ(lastRow(), "班级12");
    EXPECT_EQ(pagesAsked(kList, 3), (std::vector<std::string>{"1", "2"}));
}

TEST_F(ExamplePagedListScreenTest, APageThatFailsShowsATipKeepsTheRowsAndIsAskedForAgain) {
    struct Case {
        const char* name;
        Reply reply;
        std::string tip;
    };
    const std::vector<Case> cases{{"no answer", Reply::withStatus(500), "加载失败"},
                                  {"refused", Reply::envelope(false, "请稍后再试"), "请稍后再试"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = requestsTo(kList);
        serveClasses(25, {{2, c.reply}});
        open();
        pullUp(table());
        testing::waitForIdle();
        EXPECT_THAT(driver.snapshot(), ShowsText(c.tip));
        driver.advanceClock(2.1);  // the tip goes
        EXPECT_EQ(lastRow(), "班级10");

        serveClasses(25);
        pullUp(table());
        testing::waitForIdle();
        EXPECT_EQ(lastRow(), "班级20");
        EXPECT_EQ(pagesAsked(kList, before), (std::vector<std::string>{"1", "2", "2"}));
    }
}

TEST_F(ExamplePagedListScreenTest, WithoutClassesTheHintShowsUntilClassesCome) {
    serveClasses(0);
    open();
    EXPECT_THAT(driver.snapshot(), ShowsText("你还未加入班级"));
    EXPECT_EQ(lastRow(), "");

    serveClasses(3);
    pullDown(table());
    testing::waitForIdle();
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("你还未加入班级")));
    EXPECT_EQ(lastRow(), "班级3");
}

TEST_F(ExamplePagedListScreenTest, APageThatArrivesAfterAPullDownIsDropped) {
    open();
    // Page 2 of the list as it was waits at the gate; the refresh then finds the list renamed.
    testing::ReplyGate gate;
    auto asked = std::make_shared<std::atomic<int>>(0);
    // Told apart by page, not by arrival: the two requests travel on two connections.
    server.on("POST", apiPath(kList), [&gate, asked](const testing::ReceivedRequest& request) {
        const bool oldPageTwo = pageOf(request) == 2 && asked->fetch_add(1) == 0;
        const auto reply =
            testing::ClassReplies::classPage(pageOf(request), 25, oldPageTwo ? "班级" : "新班级");
        return oldPageTwo ? gate.hold(reply)(request) : reply;
    });
    pullUp(table());
    pullDown(table());  // while page 2 is on its way
    ASSERT_TRUE(eventually([&] { return driver.exists("新班级1"); }));

    gate.open();  // the old page 2 arrives after the new page 1
    testing::waitForIdle();
    EXPECT_EQ(lastRow(), "新班级10");
    pullUp(table());
    testing::waitForIdle();
    EXPECT_EQ(lastRow(), "新班级20");
    EXPECT_THAT(pagesAsked(kList, 1), ::testing::UnorderedElementsAre("2", "1", "2"));
    EXPECT_EQ(pagesAsked(kList, 1).back(), "2");
}

TEST_F(ExamplePagedListScreenTest, APageThatArrivesAfterTheUserLeftShowsNothing) {
    auto screen = std::make_shared<ClassListScreen>();
    showInNavigation(screen);
    testing::waitForIdle();
    testing::ReplyGate gate;
    server.on("POST", apiPath(kList), gate.hold(Reply::withStatus(500)));
    pullUp(table());

    // The user leaves: nothing keeps the screen any more.
    const std::weak_ptr<ClassListScreen> left = screen;
    screen.reset();
    show(std::make_shared<ui::ViewController>());
    ASSERT_TRUE(left.expired());

    gate.open();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(pagesAsked(kList), (std::vector<std::string>{"1", "2"}));  // the reply came back ...
    EXPECT_THAT(driver.snapshot(), Not(ShowsText("加载失败")));          // ... and nobody showed it
}

}  // namespace
}  // namespace parlivo
