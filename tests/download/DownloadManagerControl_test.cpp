// The download manager screen as a user meets it: the way in from "我的", the book choice with
// its prompt, leaving, the network checks of "全部开始", reports of other books and the
// application's notifications.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "account/screens/PersonalController.h"
#include "app/TabBarMainController.h"
#include "library/DownloadTaskState.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "platform/core/NotificationCenter.h"
#include "tests/download/ManagerScreenTest.h"

namespace parlivo {
namespace {

using testing::ManagerScreenTest;
using testing::pressAlertButton;
using testing::Reply;
using testing::ReplyGate;

// Serves twice: to count list requests and, in one test, to install a handler that answers each
// book differently.
constexpr const char* kModuleList = "/api/v1/books/module_version";

// Adds the steps these tests share to the manager screen fixture. The helpers act on the fixture's
// `screen`, so a test that opens the screen by another way must assign it first.
class ManagerScreenFlowTest : public ManagerScreenTest {
  protected:
    // Index 0 is "Book id-9C3" (kShelfCode, five modules) and 1 is "Book id-9C4" (kPresentCode,
    // two modules). It calls the view's selection callback directly, without opening the pop-up,
    // and settles mid-flight because some callers still hold a transfer or a list reply.
    void pickBook(std::int32_t index) {
        screen->viewDownloadManager()->popDidSlected(index);
        driver.settleMidFlight();
    }
    std::string selectedCode() const { return screen->curSelect_Book()->selectBook().bookCode; }
    // Counts requests for every book together, so a test takes the number before a step and
    // compares it afterwards.
    std::size_t moduleListRequests() const { return server.requestsTo(kModuleList).size(); }
    // "MODULE 1" of the first book tapped and transferring, held at its gate.
    void startFirstModule() {
        // The gate goes up before the tap; otherwise the package could arrive in full before the
        // transfer is observed. A failed ASSERT here leaves only this helper, not the calling
        // test.
        holdModules();
        driver.tap("MODULE 1");
        ASSERT_TRUE(eventually([&] { return transferring("MODULE 1"); }));
        driver.settleMidFlight();
    }
};

TEST_F(ManagerScreenFlowTest, TheDownloadsEntryOpensOnTheMostRecentlyReadReadyBook) {
    showInTabBar();
    TabBarMainController::sharedMainTabBar()->setSelectedIndex(3);
    driver.settleMidFlight();
    driver.tap("书本下载");
    ASSERT_TRUE(testing::waitForIdle());
    const auto stack = TabBarMainController::sharedMainTabBar()->selectedViewController();
    const auto nav = std::dynamic_pointer_cast<ui::NavigationController>(stack);
    ASSERT_TRUE(nav);
    // The tab bar built this screen itself, so the fixture's pointer is set to the one on top of
    // the stack before the helpers use it.
    screen = topScreen<V3_DownloadManagerControl>(nav);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "下载管理");
    // It drives the one shared module service and takes its reports.
    ASSERT_EQ(screen->serviceOfManagerDownload(), DownloadManager::shareManagerOfDownloadBook());
    // The cast gives both sides the delegate interface type, so the comparison is about the object
    // and not the class it is seen through.
    EXPECT_EQ(screen->serviceOfManagerDownload()->delegate(),
              std::dynamic_pointer_cast<V3_BooksOfDownloadManagerDelegate>(screen));
    EXPECT_EQ(screen->viewDownloadManager()->selectBookLal()->text(), "Book id-9C3");
    for (const auto& name : kShelfModules) {
        EXPECT_TRUE(driver.exists(name)) << name;
    }
    // Neither the book still downloading whole nor the one without its folder is listed.
    EXPECT_EQ(screen->modelOfDownloadManager()->array_books_name(),
              (std::vector<std::string>{"Book id-9C3", "Book id-9C4"}));
}

TEST_F(ManagerScreenFlowTest, TheBookBarsPopUpListsTheBooksAndOpensThePickedOne) {
    openManager();
    driver.tap("Book id-9C3");  // the selection bar
    EXPECT_TRUE(driver.exists("课本"));
    // The bar still shows the first book, so the single match is the pop-up's row.
    EXPECT_EQ(driver.findAll("Book id-9C4").size(), 1u);
    driver.tap("Book id-9C4");
    EXPECT_FALSE(driver.exists("课本"));
    // The picked book's module list arrives asynchronously; its two rows show that it is in place
    // before the selection is checked.
    ASSERT_TRUE(eventually([&] { return unitTable()->numberOfRowsInSection(0) == 2; }));
    EXPECT_EQ(selectedCode(), kPresentCode);
    EXPECT_EQ(screen->viewDownloadManager()->selectBookLal()->text(), "Book id-9C4");
}

TEST_F(ManagerScreenFlowTest, SwitchingBooksAsksWhileModulesRunAndReusesLoadedLists) {
    openManager();
    startFirstModule();
    // Picking the selected book must return before the running-module check, or the user would be
    // asked to confirm a switch to where they already are.
    pickBook(0);  // the current book: nothing
    EXPECT_EQ(testing::alertsShown(), 0u);

    pickBook(1);
    EXPECT_EQ(alertMessage(), "切换书本将暂停当前下载任务，是否切换？");
    // Declining must undo nothing and stop nothing: the selection stays and the transfer goes on.
    pressAlertButton("取消");
    EXPECT_EQ(selectedCode(), kShelfCode);
    EXPECT_TRUE(inFlight("MODULE 1"));

    pickBook(1);
    pressAlertButton("确定");
    // Confirming has two results that may come in either order, the transfer stopping and the
    // other book's two rows showing, so both are awaited together.
    ASSERT_TRUE(
        eventually([&] { return !inFlight("MODULE 1") && unitTable()->numberOfRowsInSection(0) == 2; }));
    EXPECT_EQ(selectedCode(), kPresentCode);
    // The book code is given because the screen now shows the other book while the paused module
    // belongs to the first.
    EXPECT_EQ(userState("MODULE 1", kShelfCode), DownloadTaskStatePause);

    // Back to the first book: nothing runs here, so no prompt, and no new request.
    const std::size_t asked = moduleListRequests();
    pickBook(0);
    EXPECT_EQ(testing::alertsShown(), 0u);
    ASSERT_TRUE(testing::waitForIdle());
    // An unchanged count with five rows back in the table shows that the list loaded on opening
    // was used again.
    EXPECT_EQ(moduleListRequests(), asked);
    EXPECT_EQ(unitTable()->numberOfRowsInSection(0), 5);
    EXPECT_EQ(screen->viewDownloadManager()->selectBookLal()->text(), "Book id-9C3");
}

// A module list that arrives after the user chose another book is stored for its book only.
TEST_F(ManagerScreenFlowTest, AModuleListOfABookNoLongerChosenNeverShows) {
    // The gate keeps back the first book's list until open(), which lets the reply arrive after
    // the second book has been chosen.
    ReplyGate firstList;
    const auto held = firstList.hold(Reply::json(Value::array({Value{
        {"versions",
         Value{{"MODULE 1", 1}, {"MODULE 2", 1}, {"MODULE 3", 1}, {"MODULE 4", 1}, {"MODULE 5", 1}}}}})));
    const auto present =
        Reply::json(Value::array({Value{{"versions", Value{{"MODULE 1", 1}, {"MODULE 2", 1}}}}}));
    // The handler tells the books apart by the "ids" query: kShelfCode gets the held reply,
    // anything else the two-module list at once. It must be in place before the screen is pushed,
    // since opening asks for the first book's list.
    server.on("GET", kModuleList, [held, present](const testing::ReceivedRequest& request) {
        return request.queryValue("ids") == std::optional<std::string>(kShelfCode) ? held(request) : present;
    });
    navigation = showInNavigation(std::make_shared<BaseViewController>());
    screen = std::make_shared<V3_DownloadManagerControl>();
    navigation->pushViewController_animated(screen, false);
    // The first list is still held here, so the test settles mid-flight instead of waiting for
    // idle.
    driver.settleMidFlight();
    pickBook(1);
    ASSERT_TRUE(eventually([&] { return unitTable()->numberOfRowsInSection(0) == 2; }));

    // The late reply comes in now, with the second book on screen. Its five modules must replace
    // neither the two rows nor the selected book's units.
    firstList.open();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(selectedCode(), kPresentCode);
    EXPECT_EQ(unitTable()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(screen->curSelect_Book()->array_book_units()->size(), 2u);
    // Both modules of the second book are on the device, so starting all has nothing to do. Had
    // the late list leaked into this book's lists, modules would be queued instead.
    driver.tap("全部开始");
    EXPECT_TRUE(driver.exists("下载已全部完成"));
    // The five zeros are the first book's modules: none was marked waiting or running by the tap.
    EXPECT_TRUE(states() == std::vector<std::int64_t>(5, 0));

    // The stored list serves when the first book is chosen again.
    const std::size_t asked = moduleListRequests();
    pickBook(0);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(unitTable()->numberOfRowsInSection(0), 5);
    EXPECT_EQ(moduleListRequests(), asked);
}

TEST_F(ManagerScreenFlowTest, LeavingAsksFirstWhileModulesRun) {
    openManager();
    startFirstModule();
    driver.tapId("back");
    EXPECT_EQ(alertMessage(), "退出将暂停所有下载任务，是否继续退出？");
    pressAlertButton("取消");
    // After declining, the same screen is still on top, so the second tap on "back" goes through
    // the prompt again.
    EXPECT_EQ(navigation->topViewController(), screen);

    driver.tapId("back");
    pressAlertButton("退出");
    EXPECT_NE(navigation->topViewController(), screen);
    // The transfer stops some time after the screen has gone, so the stored pause is read only
    // once nothing is in flight.
    ASSERT_TRUE(eventually([&] { return !inFlight("MODULE 1"); }));
    EXPECT_EQ(userState("MODULE 1", kShelfCode), DownloadTaskStatePause);

    // With nothing running or waiting it leaves at once.
    screen = std::make_shared<V3_DownloadManagerControl>();
    // "MODULE 1" is paused by now, and a paused module is neither running nor waiting, so it must
    // not bring the prompt back.
    navigation->pushViewController_animated(screen, false);
    ASSERT_TRUE(testing::waitForIdle());
    driver.tapId("back");
    EXPECT_EQ(testing::alertsShown(), 0u);
    EXPECT_NE(navigation->topViewController(), screen);
}

TEST_F(ManagerScreenFlowTest, StartAllAsksTheNetworkFirst) {
    struct Case {
        const char* name;
        int network;
        const char* alert;   // the alert's title
        const char* answer;  // pressed, if any
        bool starts;
    };
    // The accepted case comes last because it starts transfers; the two before it must leave every
    // module untouched for it.
    const Case cases[] = {
        {"offline", ReachabilityMonitor::kNotReachable, "当前没有网络，请检查您的网络连接", "确定", false},
        {"mobile data, declined", ReachabilityMonitor::kReachableViaWWAN,
         "未连接到wifi网络，是否使用流量下载", "取消", false},
        {"mobile data, accepted", ReachabilityMonitor::kReachableViaWWAN,
         "未连接到wifi网络，是否使用流量下载", "确认下载", true},
    };
    openManager();
    // With the packages held, "MODULE 1" is still in its running state when the accepted case
    // reads it.
    holdModules();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setNetwork(c.network);
        driver.tap("全部开始");
        EXPECT_EQ(alertTitle(), c.alert);
        pressAlertButton(c.answer);
        // The button must turn only when the download really starts; after a refusal it still
        // offers "全部开始".
        EXPECT_EQ(allStateButton()->isSelected(), c.starts);
        EXPECT_EQ(states()[0], c.starts ? std::int64_t{DownloadTaskStateDuring} : 0);
    }
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1") && transferring("MODULE 2"); }));
}

// Reports of another book's module, even one named like a module of the shown book, change no row;
// its completion leaves that book's list only.
TEST_F(ManagerScreenFlowTest, ReportsOfAnotherBookTouchOnlyThatBooksList) {
    // Removing the record of "MODULE 2" leaves the second book one module short. Without this its
    // list of modules to download would be empty from the start and the completion below would
    // have nothing to remove.
    for (const auto& row :
         ModelBookRecordOfDownloadUnit::selectByProperty_propertyValue("bookId", kPresentBookId)) {
        if (row->moduleName() == "MODULE 2") {
            row->delete_();
        }
    }
    openManager();
    // Visiting the second book loads its lists into the model; going back makes the first book the
    // shown one before the reports come.
    pickBook(1);
    ASSERT_TRUE(eventually([&] { return unitTable()->numberOfRowsInSection(0) == 2; }));
    pickBook(0);
    driver.settle();
    const auto& model = screen->modelOfDownloadManager();
    // In the model's lists 0 is the shown book and 1 the other, which lacks just this module.
    ASSERT_EQ(*model->array_unitsOfUnDownloadBook()[1], std::vector<std::string>{"MODULE 2"});
    const std::string before = unitRow(1)->lal_progress()->text();

    // The reports come from another thread, as they do from the download manager. The lambda holds
    // its own pointer to the screen.
    std::thread engine([screen = screen, identity = identityOf("MODULE 2", kPresentCode)] {
        // One of two megabytes: if this reached the shown book's "MODULE 2", the text of row 1
        // would change.
        screen->downloadTheProgressOfTheTask_downProgressObj(identity, {1048576, 2097152});
        screen->cacheSuccessOfTheTask_response(identity, std::nullopt);
    });
    // Joined first, so both reports have been handed over before the wait for idle begins.
    engine.join();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(unitRow(1)->lal_progress()->text(), before);
    EXPECT_TRUE(model->array_unitsOfUnDownloadBook()[1]->empty());
    EXPECT_EQ(model->array_unitsOfUnDownloadBook()[0]->size(), kShelfModules.size());
    // The other book's list is empty now, but the shown book still has five modules to fetch, so
    // the all-done message must not appear.
    EXPECT_FALSE(driver.exists("本书已下载所有资源"));
}

// Going to the background pauses every book; coming back reopens the queue and takes the
// module manager back, as does returning to the screen.
TEST_F(ManagerScreenFlowTest, TheApplicationsNotificationsPauseAndReopenTheQueue) {
    openManager();
    holdModules();
    driver.tap("全部开始");
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 1") && transferring("MODULE 2"); }));
    auto& center = NotificationCenter::defaultCenter();
    center.post("becomeUpdateAllDownloadUnitResignActive");
    ASSERT_TRUE(eventually([&] { return transfersRunning() == 0; }));
    testing::waitForIdle();
    // The two running and the three waiting modules all end up paused, so none can start by itself
    // from a leftover queue.
    EXPECT_EQ(states(), std::vector<std::int64_t>(5, DownloadTaskStatePause));
    EXPECT_TRUE(runningList().empty());
    EXPECT_TRUE(waitingList().empty());
    EXPECT_FALSE(allStateButton()->isSelected());

    // The fixture's delegate takes over the manager first, so finding the screen there again
    // proves that the notification set it.
    modules()->setDelegate(delegate);
    center.post("becomeUpdateAllDownloadUnit");
    EXPECT_FALSE(screen->isCanNotDownload());
    EXPECT_EQ(modules()->delegate(), screen);

    // Mobile data declined for the manager's resume-all: the shown book's modules pause.
    driver.tap("MODULE 3");
    ASSERT_TRUE(eventually([&] { return transferring("MODULE 3"); }));
    center.post("cancelToContinueDownloadWithWWAN");
    ASSERT_TRUE(eventually([&] { return !inFlight("MODULE 3"); }));
    testing::waitForIdle();
    EXPECT_EQ(userState("MODULE 3", kShelfCode), DownloadTaskStatePause);
    EXPECT_TRUE(runningList().empty());

    modules()->setDelegate(delegate);
    // Covering the screen and popping back to it is the second way it takes the manager back,
    // without any notification.
    navigation->pushViewController_animated(std::make_shared<BaseViewController>(), false);
    driver.settle();
    navigation->popViewControllerAnimated(false);
    driver.settle();
    EXPECT_EQ(modules()->delegate(), screen);
}

TEST_F(ManagerScreenFlowTest, TheScreenGoesWithItsStackAndStopsObserving) {
    openManager();
    const std::weak_ptr<V3_DownloadManagerControl> gone = screen;
    navigation->popViewControllerAnimated(false);
    driver.settle();
    // The fixture holds a strong pointer too. Only with it gone can the weak one tell whether
    // anything else keeps the screen alive.
    screen.reset();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(modules()->delegate(), nullptr);
    // Both posts come after the screen is gone. An observer left behind would act on them, and the
    // resume would show up as a request for the module's address.
    NotificationCenter::defaultCenter().post("becomeUpdateAllDownloadUnitResignActive");
    NotificationCenter::defaultCenter().post("resumeTheDownloadTaskWithWWAN",
                                             identityOf("MODULE 1", kShelfCode));
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo(moduleDataPath(kShelfCode)).empty());
}

}  // namespace
}  // namespace parlivo
