/*
 * Downloads books by id through BookInfoController and checks its button, its pie, its alerts and
 * what stays on the device. A tap on "下载" asks metaPath(id), whose redirect leads to
 * packagePath(id); the unpacked book ends in folder(id) and its id in the user defaults, where the
 * next opening looks for it. A ReplyGate stops a package part-way, which gives a test time to see
 * progress or to pause. The tests share one navigation, built by the first push() and returned to
 * its base screen by back().
 */
#include "books/detail/BookInfoController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/NetworkService.h"
#include "fixtures/CatalogueReplies.h"
#include "library/UtilBooksOnLocal.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/ProgressDrawView.h"
#include "study/BookStudyController.h"
#include "tests/support/packages/DownloadTest.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

const std::string kInfoScreenDetailPath = "/api/v3/book/getBookDetails.do";

// The simpler earlier detail screen asks the address by book id, so the packages here are
// served under the ids "21" and "22".
class BookInfoTest : public ScreenTest, public DownloadHarness {
  protected:
    // The server comes from ScreenTest, which therefore has to stand first in the list of bases:
    // bases are constructed in that order.
    BookInfoTest() : DownloadHarness(server) {}
    void SetUp() override {
        ScreenTest::SetUp();
        startDownloads();
        // The detail of whichever book is asked for, named "书<id>".
        server.on("GET", kInfoScreenDetailPath, [](const ReceivedRequest& request) {
            const std::string bookId = request.queryValue("bookId").value_or("");
            // Asked for "21", it answers with code "C21" and name "书21"; the code turns up again
            // as the study screen's bookEid().
            return Reply::envelope(true, detailData({"jh", "C" + bookId, "书" + bookId, bookId}));
        });
    }
    // Undoes SetUp in reverse, so the downloads stop while the screen fixture is still there.
    void TearDown() override {
        stopDownloads();
        ScreenTest::TearDown();
    }

    std::shared_ptr<BookInfoController> push(const std::string& bookId) {
        auto screen = std::make_shared<BookInfoController>();
        screen->modelBook()->setBookId(bookId);
        // Later pushes reuse the navigation. A test that changes the device resets it first, so
        // that a new one is built for that device.
        if (!navigation) {
            navigation = showInNavigation(std::make_shared<BaseViewController>());
        }
        navigation->pushViewController_animated(screen, false);
        waitForIdle();
        return screen;
    }
    void back() {
        navigation->popViewControllerAnimated(false);
        waitForIdle();
    }
    // The package of the book is held after 2000 bytes until the gate opens.
    void serveHeld(const std::string& bookId, ReplyGate& gate) {
        server.on("GET", packagePath(bookId), gate.holdBodyAfter(Reply::file(bookZip(bookId)), 2000));
        server.on("GET", metaPath(bookId), Reply::redirect(packageUrl(bookId)));
    }
    // Takes a Value because the id may have been stored as a string or as a number; the screen has
    // to recognise "21" and 21 alike.
    static void storeLastBook(const Value& bookId) {
        Value stored = Value::object();
        stored["bookId"] = bookId;
        stored["cover"] = "";
        UserDefaults::standardUserDefaults().setObject(BookInfoView::kUserBookStoreKey, stored);
    }
    static std::string folder(const std::string& bookId) {
        return UtilBooksOnLocal::bookDirectoryOfLocalWithBookId(bookId);
    }

    std::shared_ptr<BaseNavigationController> navigation;
};

// No folder is made here: the id in the user defaults alone decides between "学习" and "下载".
TEST_F(BookInfoTest, TheBookDownloadedLastOffersStudyAndAnyOtherTheDownload) {
    struct Case {
        Value stored;
        std::string bookId;
        std::string button;
    };
    const Case cases[] = {
        {"21", "21", "学习"}, {21, "21", "学习"}, {"21", "22", "下载"}, {nullptr, "21", "下载"}};
    for (const auto& [stored, bookId, button] : cases) {
        SCOPED_TRACE(bookId + " " + stored.dump());
        // A null case means that the key is absent. It has to be removed, since the case before
        // has left "21" under it.
        if (stored.is_null()) {
            UserDefaults::standardUserDefaults().removeObjectForKey(BookInfoView::kUserBookStoreKey);
        } else {
            storeLastBook(stored);
        }
        const auto screen = push(bookId);
        EXPECT_TRUE(driver.exists("书\t名: 书" + bookId));
        EXPECT_EQ(screen->viewInfo()->actionButton()->currentTitle(), button);
        back();
    }
}

TEST_F(BookInfoTest, TheDownloadShowsItsPieThenStudy) {
    for (const auto profile : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        SCOPED_TRACE(static_cast<int>(profile));
        useDevice(profile);
        navigation.reset();
        ReplyGate gate;
        serveHeld("21", gate);
        const auto screen = push("21");
        driver.tap("下载");
        // The pie may not exist until the download starts, so the pointer is tested before its
        // progress is read.
        ASSERT_TRUE(
            eventually([&] { return screen->progressView() && screen->progressView()->progress() > 0; }));
        EXPECT_FALSE(screen->progressView()->isHidden());
        EXPECT_TRUE(driver.exists("暂停"));
        EXPECT_EQ(server.lastRequest(metaPath("21"))->queryValue("mode"), "preview");

        gate.open();
        ASSERT_TRUE(waitForIdle());
        EXPECT_TRUE(screen->progressView()->isHidden());
        EXPECT_TRUE(driver.exists("学习"));
        EXPECT_FALSE(driver.exists("暂停"));
        EXPECT_TRUE(exists(folder("21")));
        const Value stored =
            UserDefaults::standardUserDefaults().objectForKey(BookInfoView::kUserBookStoreKey);
        EXPECT_EQ(stored.value("bookId", ""), "21");

        driver.tap("学习");
        const auto study = topScreen<BookStudyController>(navigation);
        ASSERT_TRUE(study);
        EXPECT_EQ(study->bookId(), "21");
        EXPECT_EQ(study->bookEid(), "C21");
        std::filesystem::remove_all(folder("21"));
        // With the id still stored, the tablet's pass would open on "学习" and find no "下载" to tap.
        UserDefaults::standardUserDefaults().removeObjectForKey(BookInfoView::kUserBookStoreKey);
    }
}

// One case fails at the address, the other after a good address at the package itself; each step
// has its own message, and neither may leave a folder behind.
TEST_F(BookInfoTest, FailuresOfTheAddressAndOfTheTransferAreAlerted) {
    struct Case {
        std::string name;
        Reply meta;
        Reply package;
        std::string message;
    };
    const std::vector<Case> cases{
        {"no address", Reply::withStatus(404), Reply::withStatus(404), "获取书本下载地址失败，请稍后重试"},
        {"no package", Reply::redirect(packageUrl("21")), Reply::withStatus(404), "下载失败，请稍后重试"},
    };
    for (const auto& [name, meta, package, message] : cases) {
        SCOPED_TRACE(name);
        // Both replies are set in each pass, because those of the pass before would otherwise
        // still be served.
        server.on("GET", metaPath("21"), meta);
        server.on("GET", packagePath("21"), package);
        push("21");
        driver.tap("下载");
        ASSERT_TRUE(waitForIdle());
        EXPECT_EQ(alertMessage(), message);
        driver.pressAlertButton("确定");
        EXPECT_FALSE(exists(folder("21")));
        back();
    }
}

TEST_F(BookInfoTest, APausedDownloadContinuesFromItsByteWithoutAFailure) {
    ReplyGate gate;
    serveHeld("21", gate);
    const auto screen = push("21");
    driver.tap("下载");
    ASSERT_TRUE(eventually([&] { return screen->progressView() && screen->progressView()->progress() > 0; }));
    driver.tap("暂停");
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(exists(BookInfoController::resumeDataFile()));
    EXPECT_TRUE(alertMessage().empty());  // the pause ended the transfer, which is no failure
    ASSERT_TRUE(driver.exists("继续"));

    // The gate opens before the tap, so that the continued transfer is not held again.
    gate.open();
    driver.tap("继续");
    ASSERT_TRUE(waitForIdle());
    // Bytes 0 to 1999 came before the pause, so the rest begins at byte 2000. A Range missing here
    // would mean that the package was fetched afresh.
    EXPECT_EQ(server.lastRequest(packagePath("21"))->header("Range"), "bytes=2000-");
    // Still the one request from the first tap: resume data need no new address.
    EXPECT_EQ(server.requestsTo(metaPath("21")).size(), 1u);
    EXPECT_TRUE(exists(folder("21")));
    EXPECT_TRUE(driver.exists("学习"));
}

// One resume file serves every book. A pause before the first byte leaves no resume data, so
// the file still holds book 22's, which must not be continued into book 21's folder: book 21
// asks for its address again.
TEST_F(BookInfoTest, AnotherBooksResumeDataAreNotContinuedIntoThisBook) {
    ReplyGate gate22;
    serveHeld("22", gate22);
    const auto other = push("22");
    driver.tap("下载");
    ASSERT_TRUE(eventually([&] { return other->progressView() && other->progressView()->progress() > 0; }));
    driver.tap("暂停");
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(exists(BookInfoController::resumeDataFile()));
    back();

    ReplyGate gate21;
    // Held after 0 bytes, the transfer of book 21 is running but has received no part of the body
    // to resume from.
    server.on("GET", packagePath("21"), gate21.holdBodyAfter(Reply::file(bookZip("21")), 0));
    server.on("GET", metaPath("21"), Reply::redirect(packageUrl("21")));
    push("21");
    driver.tap("下载");
    const auto client = NetworkService::sharedNetworkService()->serviceManager();
    // Progress cannot be awaited here, as no byte arrives. The request must have reached the
    // server and the client must count the download as running, or the pause would come too early.
    ASSERT_TRUE(eventually([&] {
        return server.requestsTo(packagePath("21")).size() == 1 && client->runningDownloads().size() == 1;
    }));
    driver.tap("暂停");
    ASSERT_TRUE(waitForIdle());
    // Taken before "继续", so that an unchanged count afterwards shows that book 22's package was
    // not asked for again.
    const std::size_t packages22 = server.requestsTo(packagePath("22")).size();

    gate21.open();
    driver.tap("继续");
    ASSERT_TRUE(waitForIdle());
    // One request came from "下载" and the second from "继续", which had nothing of its own to
    // continue.
    EXPECT_EQ(server.requestsTo(metaPath("21")).size(), 2u);
    EXPECT_EQ(server.requestsTo(packagePath("22")).size(), packages22);
    // Without a Range header the package is fetched from its beginning.
    EXPECT_FALSE(server.lastRequest(packagePath("21"))->header("Range"));
    EXPECT_TRUE(exists(folder("21")));
    EXPECT_TRUE(driver.exists("学习"));
}

}  // namespace
}  // namespace parlivo::testing
