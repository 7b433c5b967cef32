/*
 * Drives the book detail screen against a test server and checks what it asks for, what its main
 * button and its download ring offer, which tips it shows, and when it gives way to the bookshelf
 * or the study screen. Replies, rows and folders are set up first, then the screen is shown and
 * its buttons are tapped by their titles. Downloads go on after a tap returns, so results are
 * checked after waitForIdle(), or after eventually() where the moment of leaving matters. The
 * navigation stack is compared as a list of kinds, from "first" at the bottom.
 */
#include "books/V3_BookDetailController.h"

#include <memory>
#include <string>
#include <vector>

#include "books/BookInfoView2.h"
#include "books/V3_BookShelfCell.h"
#include "books/V3_BookShelfController.h"
#include "library/ModelBookStoreUser.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "study/BookStudyController.h"
#include "tests/books/BookDetailScreenTest.h"
#include "tests/support/FullDisk.h"

namespace parlivo::testing {
namespace {

// Records whether the navigation's changes were animated.
class AnimationSpy : public ui::NavigationControllerDelegate {
  public:
    // One entry for each change, so the last one tells of the latest.
    std::vector<bool> shown;
    void navigationController_willShowViewController_animated(ui::NavigationController&, ui::ViewController&,
                                                              bool animated) override {
        shown.push_back(animated);
    }
};

class BookDetailTest : public BookDetailScreenTest<V3_BookDetailController> {
  protected:
    // Needs a ring on the panel, so it is used for books that have a download row.
    std::string ringTitle() const {
        return screen->viewDetail()->progressOfDownloadView()->stateBtn()->currentTitle().value_or("");
    }
};

TEST_F(BookDetailTest, TheDetailRequestSendsWhatTheOpenerKnewThenBoth) {
    struct Case {
        std::string bookId;
        std::string code;
        std::int32_t userId;
    };
    // Opened by code, by id, and by id with a user. The signed-in case comes last because nothing
    // here signs the user out again.
    for (const auto& [bookId, code, userId] : {Case{"", "7A1", 0}, Case{"7", "", 0}, Case{"7", "", 12}}) {
        SCOPED_TRACE(bookId + code + std::to_string(userId));
        if (userId) {
            signInLocally(userId);
        }
        open(bookId, code);
        const auto request = server.lastRequest(kBookDetailScreenPath);
        ASSERT_TRUE(request);
        // Only what the opener knew goes into the first request; the unknown part is left out, not
        // sent empty.
        EXPECT_EQ(request->queryValue("bookId").has_value(), !bookId.empty());
        EXPECT_EQ(request->queryValue("code").has_value(), !code.empty());
        // Signed out, the parameter is absent rather than 0.
        EXPECT_EQ(request->queryValue("userId"),
                  userId ? std::optional<std::string>(std::to_string(userId)) : std::nullopt);
        EXPECT_TRUE(driver.exists("英语七年级上册"));
        EXPECT_TRUE(driver.exists("人民教育出版社"));

        // Shown again after the downloads were resumed: the full detail is asked for.
        NotificationCenter::defaultCenter().post("becomeUpdateAllDownload");
        waitForIdle();
        // The first reply supplied the missing half, so all three cases now send the same id and
        // code.
        EXPECT_EQ(server.lastRequest(kBookDetailScreenPath)->queryValue("bookId"), "7");
        EXPECT_EQ(server.lastRequest(kBookDetailScreenPath)->queryValue("code"), "7A1");
    }
}

TEST_F(BookDetailTest, AFailedDetailRequestShowsATipAndLeavesThePanelBlank) {
    // A refusal inside a good reply and a plain server error must end in the same tip.
    for (const auto& reply : {Reply::envelope(false, "无此书"), Reply::withStatus(500)}) {
        server.on("GET", kBookDetailScreenPath, reply);
        screen = std::make_shared<V3_BookDetailController>();
        screen->detailOfBook()->setCode("7A1");
        navigation = showInNavigation(screen);
        waitForIdle();
        EXPECT_TRUE(driver.exists("获取书本详情失败"));
        EXPECT_FALSE(driver.exists("下载"));
        // Lets the tip go, or the second round could find the one left by the first.
        clock().advance(3);
        driver.settle();
    }
}

TEST_F(BookDetailTest, DownloadLeavesForTheBookshelfAtOnceWhileTheBookArrives) {
    serveBook("7A1");
    open("", "7A1");
    EXPECT_EQ(buttonTitle(), "下载");
    AnimationSpy spy;
    // The spy lives on the stack, so the shared pointer gets a deleter that does nothing.
    const auto spyHolder = std::shared_ptr<AnimationSpy>(&spy, [](AnimationSpy*) {});
    navigation->setDelegate(spyHolder);
    std::weak_ptr<V3_BookDetailController> weakScreen = screen;
    // The test gives up its own hold on the screen, so the weak pointer can later tell whether
    // anything else still keeps it alive.
    screen.reset();

    driver.tap("下载");
    // Waits for the stack and not for idle, because the screen has to leave while the book is
    // still arriving.
    ASSERT_TRUE(eventually([&] { return stackKinds().size() == 2 && stackKinds()[1] == "shelf"; }));
    EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "shelf"}));
    ASSERT_FALSE(spy.shown.empty());
    // The change to the bookshelf is made without animation.
    EXPECT_FALSE(spy.shown.back());
    EXPECT_TRUE(waitForIdle());
    // Once the download is over, nothing may hold on to the detail screen that started it.
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_TRUE(exists(folderOf("7A1")));
    EXPECT_FALSE(stateOf("7A1"));  // the download row goes once the book is in place
    ASSERT_EQ(UtilBooksOnLocal::localBookshelfOfUser(0).size(), 1u);
    EXPECT_EQ(UtilBooksOnLocal::localBookshelfOfUser(0)[0].bookCode, "7A1");
}

// A download tapped while the disk is full says it failed where it was tapped (the bookshelf
// could hold no row of it) and is offered again; with room it goes.
TEST_F(BookDetailTest, ADownloadTappedOnAFullDiskFailsOnTheDetail) {
    serveBook("7A1");
    open("", "7A1");
    {
        // The disk is full only until the end of this block, so the second tap below finds room
        // again.
        const FullDisk full;
        driver.tap("下载");
        ASSERT_TRUE(waitForIdle());
    }
    // The failed start must not have moved on to the bookshelf, or the tip would show on the wrong
    // screen.
    EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "detail"}));
    EXPECT_TRUE(driver.exists("下载失败，请稍后重试"));
    EXPECT_EQ(buttonTitle(), "下载");
    driver.advanceClock(3);  // the tip goes

    driver.tap("下载");
    ASSERT_TRUE(eventually([&] { return stackKinds().size() == 2 && stackKinds()[1] == "shelf"; }));
    EXPECT_TRUE(waitForIdle());
    EXPECT_TRUE(exists(folderOf("7A1")));
}

// The bookshelf under the detail screen takes the manager back on the resume pass; the detail
// screen, whose observer runs after it, must take it again or its download would never leave.
TEST_F(BookDetailTest, AfterTheResumePassADownloadStartedHereStillLeavesForTheBookshelf) {
    addBookRow("7", "7A1", "Unit1");
    addShelfRow(0, "7", "7A1");  // on the shelf, its package gone
    serveBook("7A1");
    server.on("GET", kBookDetailScreenPath,
              Reply::envelope(true, detailData({"jh", "7A1", "英语七年级上册", "7"})));
    first = std::make_shared<BaseViewController>();
    navigation = showInNavigation(first);
    const auto shelf = std::make_shared<V3_BookShelfController>();
    navigation->pushViewController_animated(shelf, false);
    driver.settle();
    // The row is on the shelf without a folder, so the tap brings up the alert whose button leads
    // to the detail screen.
    driver.tap(driver.findAllByKind<V3_BookShelfCell>().front()->booksNameLal());
    driver.pressAlertButton("前往下载");
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(stackKinds(), (std::vector<std::string>{"first", "shelf", "detail"}));
    screen = topScreen<V3_BookDetailController>(navigation);
    EXPECT_EQ(buttonTitle(), "下载");
    // From here the stack alone keeps the detail screen alive, as in use.
    screen.reset();

    NotificationCenter::defaultCenter().post("becomeUpdateAllDownload");
    ASSERT_TRUE(waitForIdle());
    driver.tap("下载");
    ASSERT_TRUE(eventually([&] { return stackKinds().size() == 2; }));
    EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "shelf"}));
    // The stack has the same kinds as before the detail was opened, so only the pointer shows that
    // a new bookshelf took the place of the old one.
    EXPECT_NE(navigation->viewControllers()[1], shelf);
    EXPECT_TRUE(waitForIdle());
    EXPECT_TRUE(exists(folderOf("7A1")));
}

TEST_F(BookDetailTest, ABookAlreadyOnTheDeviceOffersStudyWithoutARequest) {
    seedBookFolder("7A1");
    open("", "7A1");
    EXPECT_EQ(buttonTitle(), "下载");  // signed out, the folder counts only with a shelf row
    // The tap finds the folder already there: it adds the missing shelf row, asks the server for
    // nothing and turns the button to study, staying on this screen.
    driver.tap("下载");
    EXPECT_TRUE(waitForIdle());
    EXPECT_TRUE(server.requestsTo(metaPath("7A1")).empty());
    EXPECT_EQ(buttonTitle(), "学习");
    EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "detail"}));
    EXPECT_EQ(UtilBooksOnLocal::localBookshelfOfUser(0).size(), 1u);
}

TEST_F(BookDetailTest, AddressFailuresShowTheirTipAndOfferTheDownloadAgain) {
    struct Case {
        std::string name;
        Reply meta;
        std::string tip;  // "" for none
    };
    // The first two failures have a tip of their own. The server error must show neither of them,
    // yet offer the download again like the others.
    const std::vector<Case> cases{
        {"refused clock", Reply::withStatus(440), "请把设备的日期设置成与当前日期一致"},
        {"no address", Reply::json(Value::object()), "获取书本下载地址失败，请稍后重试"},
        {"server error", Reply::withStatus(500), ""},
    };
    for (const auto& [name, meta, tip] : cases) {
        SCOPED_TRACE(name);
        server.on("GET", metaPath("7A1"), meta);
        open("", "7A1");
        driver.tap("下载");
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "detail"}));
        EXPECT_EQ(buttonTitle(), "下载");
        for (const auto& known : {"请把设备的日期设置成与当前日期一致", "获取书本下载地址失败，请稍后重试"}) {
            // Both known tips are looked for in every case, so a wrong tip fails as well as a
            // missing one. With an empty tip both comparisons are false and neither may show.
            EXPECT_EQ(driver.exists(known), tip == known) << known;
        }
        clock().advance(3);
        driver.settle();
    }
}

TEST_F(BookDetailTest, AFailedRestartShowsTheFailureAndOffersItAgain) {
    // The package itself answers 404. The seeded row already holds its address, so the restart
    // fails in the transfer and not in the address request.
    server.on("GET", packagePath("7A1"), Reply::withStatus(404));
    seedDownload("7A1", DownloadTaskStateFailed, packageUrl("7A1"));
    open("", "7A1");
    EXPECT_EQ(ringTitle(), "重新下载");
    driver.tap("重新下载");
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(driver.exists("下载失败，请稍后重试"));
    EXPECT_EQ(buttonTitle(), "下载");
    // After the failure both ways remain open: the main button offers the download and the ring
    // offers the retry.
    EXPECT_EQ(ringTitle(), "重新下载");
    EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "detail"}));
}

TEST_F(BookDetailTest, TheRingPausesAndResumesUntilTheBookIsReady) {
    serveBook("7A1");
    // Interrupted as a crash leaves it: running by its row, no transfer.
    seedDownload("7A1", DownloadTaskStateDuring, packageUrl("7A1"));
    open("", "7A1");
    EXPECT_EQ(buttonTitle(), "下载中");
    // While a download runs, the main button only names the state and cannot be pressed; pausing
    // and resuming belong to the ring.
    EXPECT_FALSE(screen->viewDetail()->btnDownload()->isEnabled());
    EXPECT_EQ(ringTitle(), "暂停");

    driver.tap("暂停");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(ringTitle(), "继续");
    // The pause has to reach the row as well as the ring.
    EXPECT_EQ(stateOf("7A1"), DownloadTaskStatePause);

    driver.tap("继续");
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(buttonTitle(), "学习");
    EXPECT_TRUE(exists(folderOf("7A1")));
}

TEST_F(BookDetailTest, APauseOrResumeOfAVanishedDownloadIsRefusedWithATip) {
    for (const auto state : {DownloadTaskStateDuring, DownloadTaskStatePause}) {
        SCOPED_TRACE(state);
        seedDownload("7A1", state, packageUrl("7A1"));
        open("", "7A1");
        // Kept from before the row goes: it is the button to tap, pause for the running download
        // and resume for the paused one, and the title that must still be there afterwards.
        const std::string ring = ringTitle();
        // Removes the row behind the screen's back, so the screen still shows a download that the
        // table no longer knows.
        ASSERT_TRUE(row("7A1")->delete_());
        driver.tap(ring);
        ASSERT_TRUE(waitForIdle());
        // The same tip serves both rounds, though its words speak only of pausing.
        EXPECT_TRUE(driver.exists("书已经下载好或者已被删除，无法暂停"));
        EXPECT_EQ(ringTitle(), ring);
        EXPECT_EQ(buttonTitle(), "下载中");
        clock().advance(3);
        driver.settle();
    }
}

TEST_F(BookDetailTest, ANetworkCheckGuardsTheDownload) {
    open("", "7A1");
    // The network goes only after open(), so the detail is already on the screen when the download
    // is tapped.
    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kNotReachable);
    driver.tap("下载");
    // Accepts an alert with a title, a message or both, so the check does not hang on its wording.
    EXPECT_FALSE(alertTitle().empty() && alertMessage().empty());
    driver.pressAlertButton(alertButtons().front());
    // Over a mobile network the tap asks first, and cancelling must stop the download before it
    // begins.
    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWWAN);
    driver.tap("下载");
    driver.pressAlertButton("取消");
    ASSERT_TRUE(waitForIdle());
    // Checked once for both taps: neither without a network nor after the cancel was the address
    // asked for.
    EXPECT_TRUE(server.requestsTo(metaPath("7A1")).empty());
    EXPECT_EQ(buttonTitle(), "下载");
}

TEST_F(BookDetailTest, StudyOpensTheBookAboveTheBookshelf) {
    seedBookFolder("7A1");
    // With a user signed in, the folder alone is enough for the study button; signed out, the same
    // folder would need a shelf row too.
    signInLocally(5);
    open("7", "");
    driver.tap("学习");
    // The detail screen is gone and a bookshelf lies under the study screen, although none was
    // there before, so going back leads to the shelf.
    EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "shelf", "study"}));
    const auto study = topScreen<BookStudyController>(navigation);
    EXPECT_EQ(study->bookId(), "7");
    EXPECT_EQ(study->bookEid(), "7A1");
    EXPECT_EQ(navigation->viewControllers()[1]->navigationItem()->backBarButtonItem()->title(), "书架");
    // Opening the book for study also put it on this user's shelf.
    EXPECT_EQ(ModelBookStoreUser::selectByPropertyMaps({{"userId", 5}, {"bookCode", "7A1"}}).size(), 1u);
}

TEST_F(BookDetailTest, ReportsOfAnotherBookChangeNothing) {
    open("", "7A1");
    // The reports are handed to the screen directly, as success, address and failure of "book_8B2"
    // while it shows "7A1". Acting on one of them would change the button, leave the screen or
    // show the failure tip.
    screen->cacheSuccessOfTheTask_response("book_8B2", std::nullopt);
    screen->requestTheBookLocationResult_withIdentity(packageUrl("8B2"), "book_8B2");
    screen->downloadFailedOfTheTask_response("book_8B2", std::nullopt);
    driver.settle();
    EXPECT_EQ(buttonTitle(), "下载");
    EXPECT_EQ(stackKinds(), (std::vector<std::string>{"first", "detail"}));
    EXPECT_FALSE(driver.exists("下载失败，请稍后重试"));
}

}  // namespace
}  // namespace parlivo::testing
