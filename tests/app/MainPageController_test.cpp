// The study home driven as a user drives it, with the fixture server and the reachability
// stand-in: its layout, the adverts, the entries, and the grammar and dictionary packages
// fetched, paused, cancelled and unpacked on first use.
#include "app/MainPageController.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "app/TabBarMainController.h"
#include "books/V3_BookOnlineController.h"
#include "books/V3_BookShelfController.h"
#include "download/engine/CDNDownloader.h"
#include "download/engine/PackageUnpacker.h"
#include "download/views/DownloadView.h"
#include "fixtures/packages/StudyPackages.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "study/dictionary/DictionaryViewController.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

namespace fs = std::filesystem;

// The tests fix the network state and the server's replies, show a page, tap its entries and check
// alerts, tips, stored flags and files. A package goes from tap to download to archive to unpack,
// and its downloaded flag turns true only once the unpack succeeds. To make states in between
// visible, a gate holds back a reply and a blocked queue holds back the unpack. Both must be set
// up before the tap that needs them and released before anything waits for idle.
constexpr std::size_t kWords = 40;
constexpr const char* kUnpackAlert = "正在解压数据，这可能需要几分钟，请稍候";

class MainPageControllerTest : public ScreenTest {
  protected:
    // The defaults are WiFi, an accepted but empty slide list and working packages, so a test
    // replaces only the route or state it is about.
    void SetUp() override {
        ScreenTest::SetUp();
        ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWiFi);
        server.on("POST", apiPath("slideInfo/getSlideInfoList.do"), Reply::envelope(true, Value::array()));
        StudyPackages::serve(server, kWords);
    }
    // Both holds are released before the wait, because the queue's job loops until its flag is set
    // and a gated reply stays out until the gate opens. The downloader singleton is reset once
    // nothing runs, so no transfer carries over into the next test.
    void TearDown() override {
        releaseExtraction();
        gate.open();
        EXPECT_TRUE(waitForIdle());
        SingleInstance<CDNDownloader>::reset();
        ScreenTest::TearDown();
    }

    // Replaces the fixture's page and navigation, so a loop can call it once per case. Device
    // profile and slide route have to be set before the call.
    std::shared_ptr<MainPageController> showPage() {
        page = std::make_shared<MainPageController>();
        navigation = showInNavigation(page);
        return page;
    }

    // Unpacks wait on a queue of their own until released.
    void holdExtraction() {
        extractionQueue_ = DispatchQueue::createSerial("held-unpack");
        // This first job occupies the serial queue, sleeping in 1 ms steps until the flag turns
        // true, so unpacks queued behind it cannot start. It captures its own shared_ptr, which
        // keeps the flag alive for as long as the loop reads it.
        extractionQueue_->async([released = released_] {
            while (!*released) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        PackageUnpacker::shared()->setExtractionQueue(extractionQueue_);
    }
    // Nothing sets the flag back to false, so a holdExtraction after this in the same test would
    // hold nothing.
    void releaseExtraction() { *released_ = true; }

    static bool flag(const char* key) { return UserDefaults::standardUserDefaults().boolForKey(key); }
    static std::string archive(PackageKind kind) { return PackageUnpacker::archivePath(kind); }
    // Puts a file where a download would leave it. The folder comes first because an ofstream
    // creates no directories, and the temporary stream closes at the end of its statement, before
    // the method returns.
    static void placeArchive(PackageKind kind, const std::string& bytes) {
        fs::create_directories(PackageUnpacker::folder(kind));
        std::ofstream(archive(kind), std::ios::binary) << bytes;
    }
    std::shared_ptr<DownloadView> popUp() const { return driver.findByKind<DownloadView>(); }

    std::shared_ptr<MainPageController> page;
    std::shared_ptr<BaseNavigationController> navigation;
    ReplyGate gate;

  private:
    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<DispatchQueue> extractionQueue_;
};

// The strip starts a gap below the advert: 165 + 10 = 175 on the phone, 400 + 10 = 410 on the
// tablet, and a scaled 480 * 10 / 568, about 8.45, on the small phone. Its height on the two
// phones is 200 / 1024 of the screen height: 568 gives 110.9375 and 480 gives 93.75.
TEST_F(MainPageControllerTest, TheLayoutFollowsTheDeviceClass) {
    struct Case {
        ui::DeviceProfile profile;
        double advertHeight;
        ui::Rect strip;
        ui::Rect firstCourse;  // in the course panel
    };
    const Case cases[] = {
        {ui::DeviceProfile::Phone, 165, {0, 175, 320, 110.9375}, {10, 568 * 55 / 1024.0, 245.0 / 3, 122.5}},
        {ui::DeviceProfile::SmallPhone,
         480 * 130 / 568.0,
         {0, 480 * 140 / 568.0, 320, 93.75},
         {25, 25.78125, 70, 105}},
        {ui::DeviceProfile::Tablet, 400, {0, 410, 768, 200}, {50, 55, 151, 226.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.profile));
        useDevice(c.profile);
        showPage();
        const ui::Rect screen = ui::Screen::mainScreen().bounds();
        EXPECT_EQ(page->adView()->frame(), (ui::Rect{0, 0, screen.size.width, c.advertHeight}));
        const auto strip = page->dictControl()->superview();
        EXPECT_DOUBLE_EQ(strip->frame().origin.y, c.strip.origin.y);
        EXPECT_EQ(strip->frame().size, c.strip.size);
        // The grammar entry is the middle third of the strip, so x and width are equal: about
        // 106.67 of 320, or 256 of 768.
        EXPECT_DOUBLE_EQ(page->grammarControl()->frame().origin.x, c.strip.size.width / 3);
        EXPECT_DOUBLE_EQ(page->grammarControl()->frame().size.width, c.strip.size.width / 3);
        const auto course = driver.findById("course_0");
        EXPECT_DOUBLE_EQ(course->frame().origin.x, c.firstCourse.origin.x);
        EXPECT_DOUBLE_EQ(course->frame().origin.y, c.firstCourse.origin.y);
        EXPECT_DOUBLE_EQ(course->frame().size.width, c.firstCourse.size.width);
        EXPECT_DOUBLE_EQ(course->frame().size.height, c.firstCourse.size.height);
        // The panel reaches the bottom of the page's own view.
        EXPECT_DOUBLE_EQ(course->superview()->frame().maxY(), page->view()->bounds().size.height);
    }
}

// An accepted list goes ahead of the six built-in images, and the slide with isClick false is left
// out, hence 1 + 6 = 7. A refusal shows the server's message and draws no adverts, while a 500
// leaves the six built-in ones.
TEST_F(MainPageControllerTest, TheAdvertsAreTheServerSlidesThenTheBuiltInOnes) {
    const Value slides = Value::array(
        {Value{{"slideInfoId", 1}, {"name", "春季"}, {"picUrl", "banner_a.png"}, {"isClick", true}},
         Value{{"slideInfoId", 2}, {"name", "隐藏"}, {"picUrl", "banner_hidden.png"}, {"isClick", false}}});
    struct Case {
        const char* name;
        Reply reply;
        std::int64_t images;
        const char* firstImage;
        const char* tip;
    };
    const Case cases[] = {
        {"two slides", Reply::envelope(true, slides), 7, "banner_a.png", nullptr},
        {"refused", Reply::envelope(false, "广告列表暂不可用"), 0, nullptr, "广告列表暂不可用"},
        {"no answer", Reply::withStatus(500), 6, "slide_3.jpg", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", apiPath("slideInfo/getSlideInfoList.do"), c.reply);
        showPage();
        waitForIdle();
        EXPECT_EQ(page->adView()->numberOfImages(), c.images);
        if (c.firstImage) {
            // Subview 0 is the copy of the last image that the wrap needs, so the first real image
            // is at index 1.
            const auto first =
                std::dynamic_pointer_cast<ui::ImageView>(page->adView()->scrollView()->subviews().at(1));
            EXPECT_EQ(first->image()->name(), c.firstImage);
        } else {
            EXPECT_EQ(page->adView()->scrollView(), nullptr);
        }
        EXPECT_EQ(c.tip != nullptr && driver.exists(c.tip), c.tip != nullptr);
    }
}

// Holding both the reply and the unpack makes each stage last long enough to check: the pop-up,
// then the alert and overlay, then the usable entry.
TEST_F(MainPageControllerTest, TheDictionaryIsDownloadedUnpackedAndThenOpened) {
    server.on("GET", StudyPackages::kDictPath, gate.hold(Reply::file(StudyPackages::dictionaryZip(kWords))));
    holdExtraction();
    showPage();
    driver.tap("词典");
    EXPECT_TRUE(driver.exists("正在下载：词典"));
    EXPECT_EQ(popUp()->lbPercent()->text(), "0/0M");

    gate.open();
    // The alert is polled for instead of waiting for idle, because the unpack behind it is still
    // held.
    ASSERT_TRUE(eventually([&] { return alertTitle() == kUnpackAlert; }));
    EXPECT_EQ(alertButtons(), std::vector<std::string>{"确定"});
    driver.pressAlertButton("确定");
    EXPECT_FALSE(driver.exists("正在下载：词典"));
    EXPECT_TRUE(driver.exists("解压中..."));
    EXPECT_FALSE(page->dictControl()->isEnabled());
    EXPECT_FALSE(flag(MainPageController::kDictDownloadedKey));

    releaseExtraction();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(flag(MainPageController::kDictDownloadedKey));
    EXPECT_FALSE(driver.exists("解压中..."));
    EXPECT_TRUE(page->dictControl()->isEnabled());
    EXPECT_FALSE(fs::exists(archive(PackageKind::Dictionary)));
    EXPECT_EQ(appDelegate()->dictUnzipPercentage(), 100);

    // With the flag set, the same entry opens the dictionary, and the request count of 1 shows
    // that this tap fetched nothing.
    driver.tap("词典");
    EXPECT_NE(topScreen<DictionaryViewController>(navigation), nullptr);
    EXPECT_EQ(server.requestsTo(StudyPackages::kDictPath).size(), 1u);
}

// A package sent without a length reports a total of −1 all along, which never counts as
// complete: the pop-up stays and no unpack alert or overlay shows, though the package arrives
// and is unpacked.
TEST_F(MainPageControllerTest, ADownloadOfUnknownSizeNeverClosesThePopUp) {
    Reply unknownSize = Reply::file(StudyPackages::dictionaryZip(kWords));
    unknownSize.withoutLength = true;
    server.on("GET", StudyPackages::kDictPath, unknownSize);
    showPage();
    driver.tap("词典");
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(driver.exists("正在下载：词典"));
    EXPECT_EQ(popUp()->task()->countOfBytesExpectedToReceive(), -1);
    EXPECT_GT(popUp()->task()->countOfBytesReceived(), 0);
    EXPECT_EQ(alertTitle(), "");
    EXPECT_FALSE(driver.exists("解压中..."));
    // Flag and entry follow the result of the unpack, not the pop-up, so they reach their final
    // state while it is still open.
    EXPECT_TRUE(flag(MainPageController::kDictDownloadedKey));
    EXPECT_TRUE(page->dictControl()->isEnabled());
}

// Cancelling leaves the entry as it was: the next tap can start the download, and the single
// request counted at the end belongs to the confirmed one.
TEST_F(MainPageControllerTest, OnMobileDataTheGrammarLibraryAsksFirst) {
    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWWAN);
    server.on("GET", StudyPackages::kGrammarPath, gate.hold(Reply::file(StudyPackages::grammarZip())));
    showPage();
    driver.tap("语法库");
    EXPECT_EQ(alertTitle(), "未连接到wifi网络，是否使用流量下载");
    EXPECT_EQ(alertButtons(), (std::vector<std::string>{"取消", "确认下载"}));
    driver.pressAlertButton("取消");
    EXPECT_FALSE(driver.existsKind("DownloadView"));

    driver.tap("语法库");
    driver.pressAlertButton("确认下载");
    EXPECT_TRUE(driver.exists("正在下载：语法库"));
    gate.open();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(flag(MainPageController::kGrammarDownloadedKey));
    EXPECT_EQ(alertTitle(), "");  // the grammar library unpacks without the alert
    EXPECT_FALSE(driver.existsKind("DownloadView"));
    ASSERT_EQ(server.requestsTo(StudyPackages::kGrammarPath).size(), 1u);
    EXPECT_EQ(server.requestsTo(StudyPackages::kGrammarPath).at(0).queryValue("category"), "jh");
    EXPECT_TRUE(
        fs::exists(fs::path(PackageUnpacker::folder(PackageKind::Grammar)) / StudyPackages::grammarFile()));
}

// Offline, the dictionary has no archive on disk and only gives a tip, while the grammar library
// finds the one placed there and unpacks it. Neither tap sends a request.
TEST_F(MainPageControllerTest, WithoutNetworkOnlyAWaitingArchiveIsUnpacked) {
    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kNotReachable);
    showPage();
    driver.tap("词典");
    EXPECT_TRUE(driver.exists("当前无网络连接，请检查设置"));
    EXPECT_FALSE(driver.existsKind("DownloadView"));

    placeArchive(PackageKind::Grammar, StudyPackages::grammarZip());
    driver.advanceClock(2.5);  // the tip goes
    driver.tap("语法库");
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(flag(MainPageController::kGrammarDownloadedKey));
    EXPECT_FALSE(flag(MainPageController::kDictDownloadedKey));
    EXPECT_FALSE(fs::exists(archive(PackageKind::Grammar)));
    EXPECT_EQ(alertTitle(), "");
    EXPECT_TRUE(server.requestsTo(StudyPackages::kGrammarPath).empty());
    EXPECT_TRUE(server.requestsTo(StudyPackages::kDictPath).empty());
}

// The package must be longer than 2000 bytes for the transfer to break off. The full reply is put
// in place before the tap on continue, or the retry would be cut off as well.
TEST_F(MainPageControllerTest, ACutOffTransferOffersToContinueWithRange) {
    const std::string zip = StudyPackages::dictionaryZip(kWords);
    Reply cutOff = Reply::file(zip);
    cutOff.cutOffAfter = 2000;
    server.on("GET", StudyPackages::kDictPath, cutOff);
    showPage();
    driver.tap("词典");
    ASSERT_TRUE(eventually([&] { return driver.exists("下载中断，请点击继续重试"); }));
    EXPECT_TRUE(popUp()->btnPlay()->isSelected());
    EXPECT_TRUE(driver.exists("继续"));

    server.on("GET", StudyPackages::kDictPath, Reply::file(zip));
    driver.advanceClock(2.5);  // the tip goes
    driver.tap("继续");
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(flag(MainPageController::kDictDownloadedKey));
    const auto requests = server.requestsTo(StudyPackages::kDictPath);
    ASSERT_EQ(requests.size(), 2u);
    // rfind from position 0 can match only at the start, so 0 means the value begins with
    // "bytes=". A missing header becomes an empty string, yields npos and fails.
    EXPECT_EQ(requests.at(1).header("Range").value_or("").rfind("bytes=", 0), 0u);
}

// The body stops after 2000 bytes and the gate stays shut until TearDown, so the cancel meets a
// running transfer. It must not be reported like a broken connection, and neither flag nor archive
// may remain.
TEST_F(MainPageControllerTest, ACancelEndsTheDownloadWithoutATip) {
    server.on("GET", StudyPackages::kDictPath,
              gate.holdBodyAfter(Reply::file(StudyPackages::dictionaryZip(kWords)), 2000));
    showPage();
    driver.tap("词典");
    ASSERT_TRUE(eventually([&] { return popUp()->lbPercent()->text() != "0/0M"; }));
    driver.tap("取消");
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(driver.existsKind("DownloadView"));
    EXPECT_FALSE(driver.exists("下载中断，请点击继续重试"));
    EXPECT_TRUE(page->dictControl()->isEnabled());
    EXPECT_FALSE(flag(MainPageController::kDictDownloadedKey));
    EXPECT_FALSE(fs::exists(archive(PackageKind::Dictionary)));
}

// The transfer itself succeeds, so the alert appears as for a good package and only the unpack
// fails. The archive is then deleted and the percentage is 0, which lets the next tap start over.
TEST_F(MainPageControllerTest, ACorruptPackageFailsVisiblyAndTheNextTapDownloadsAgain) {
    // The bytes open with a zip entry's signature, but no valid entry follows. The space after
    // \x04 also ends the hex escape.
    server.on("GET", StudyPackages::kDictPath, Reply::file("PK\x03\x04 not really an archive"));
    showPage();
    driver.tap("词典");
    ASSERT_TRUE(waitForIdle());
    driver.pressAlertButton("确定");
    EXPECT_TRUE(driver.exists("解压失败"));
    EXPECT_FALSE(driver.exists("下载中断，请点击继续重试"));
    EXPECT_FALSE(driver.exists("解压中..."));
    EXPECT_TRUE(page->dictControl()->isEnabled());
    EXPECT_FALSE(flag(MainPageController::kDictDownloadedKey));
    EXPECT_FALSE(fs::exists(archive(PackageKind::Dictionary)));
    EXPECT_EQ(appDelegate()->dictUnzipPercentage(), 0);

    server.on("GET", StudyPackages::kDictPath, Reply::file(StudyPackages::dictionaryZip(kWords)));
    driver.advanceClock(2.5);  // the tip goes
    driver.tap("词典");
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(flag(MainPageController::kDictDownloadedKey));
    const auto requests = server.requestsTo(StudyPackages::kDictPath);
    ASSERT_EQ(requests.size(), 2u);
    // Unlike the retry after a cut-off, this request has nothing to resume, so it carries no Range
    // header.
    EXPECT_FALSE(requests.at(1).header("Range").has_value());
}

// Here the broken archive is on disk before the tap. Deleting it matters because a waiting archive
// is unpacked instead of fetched, so the same file would otherwise be tried again.
TEST_F(MainPageControllerTest, AWaitingArchiveThatWillNotOpenLeavesTheEntryUsable) {
    placeArchive(PackageKind::Grammar, "not an archive");
    showPage();
    driver.tap("语法库");
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(driver.exists("解压失败"));
    EXPECT_TRUE(page->grammarControl()->isEnabled());
    EXPECT_FALSE(fs::exists(archive(PackageKind::Grammar)));
    EXPECT_FALSE(flag(MainPageController::kGrammarDownloadedKey));
}

// The unpack outlives the page that started it: the page built by the reset must show it as
// running and also learn of its end, though the tap was made on the first page.
TEST_F(MainPageControllerTest, APageBuiltByATabResetFollowsTheRunningUnpack) {
    placeArchive(PackageKind::Dictionary, StudyPackages::dictionaryZip(kWords));
    holdExtraction();
    const auto tabBar = showInTabBar();
    // Holding this pointer keeps the first page in memory, so its address cannot be reused and the
    // comparison with the second page means something.
    const auto firstPage = topScreen<MainPageController>(tabBar->navMainPage());
    driver.tap("词典");
    driver.pressAlertButton("确定");
    EXPECT_FALSE(firstPage->dictControl()->isEnabled());

    tabBar->tabbarClearHistory();
    driver.settleMidFlight();
    const auto secondPage = topScreen<MainPageController>(tabBar->navMainPage());
    ASSERT_NE(secondPage, firstPage);
    EXPECT_FALSE(secondPage->dictControl()->isEnabled());
    EXPECT_TRUE(driver.exists("解压中..."));
    driver.tap("语法库");  // still usable beside the running unpack
    EXPECT_EQ(alertTitle(), "");

    releaseExtraction();
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(flag(MainPageController::kDictDownloadedKey));
    EXPECT_TRUE(secondPage->dictControl()->isEnabled());
    EXPECT_FALSE(driver.exists("解压中..."));
    // A second extraction would have found the archive gone.
    EXPECT_FALSE(driver.exists("解压失败"));
}

// The bookshelf is popped before the course button is tapped, since that button is on the page
// beneath. The button's number becomes the catalogue's category: course_2 gives 2.
TEST_F(MainPageControllerTest, TheBookshelfEntryAndTheCourseButtonsPushTheirScreens) {
    showPage();
    driver.tap("电子课本");
    EXPECT_NE(topScreen<V3_BookShelfController>(navigation), nullptr);
    navigation->popViewControllerAnimated(false);
    driver.settleMidFlight();
    driver.tapId("course_2");
    const auto catalogue = topScreen<V3_BookOnlineController>(navigation);
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->curSelectCategoryBook(), 2);
}

}  // namespace
}  // namespace parlivo::testing
