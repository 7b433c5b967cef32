// A module missing on the device downloaded from the study screen: the prompt, the network
// questions, the pop-up with pause, continue and cancel, a package left by an earlier run, and
// the page that comes alive once the module's rows are written.
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "download/views/PopDownloadProgressView.h"
#include "foundation/ConfigGlobal.h"
#include "library/ModelBookRecordOfDownloadUnit.h"
#include "library/ModelBookStoreDownloadRecord.h"
#include "library/ModelBookStoreUnitDownload.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/TextField.h"
#include "platform/widgets/Hud.h"
#include "study/BookStudyController.h"
#include "study/BookStudyNotifications.h"
#include "study/HotSpotLayers.h"
#include "tests/study/StudyScreenTest.h"

namespace parlivo {
namespace {

namespace fs = std::filesystem;
using testing::BookPackageBuilder;
using testing::Reply;
using testing::ReplyGate;

// The unit's full name, module and unit joined by " - ". It appears in the names of the resume
// file and the package file and in the rows of a finished download.
constexpr const char* kUnit = "MODULE 1 - Unit 1";
// The address request is answered by a redirect to kPackagePath. Counting requests to the two
// paths separately shows whether a download asked for a new address or went straight to the
// package.
constexpr const char* kAddressPath = "/api/v1/books/M1/module_data";
constexpr const char* kPackagePath = "/images/M1-unit1.zip";

class ModuleDownloadTest : public testing::StudyScreenTest {
  protected:
    // The flags, the user and the network status are set before any screen opens. User 7 is the
    // one threeRows() expects, and Wi-Fi is the default that the tests on other networks override.
    void SetUp() override {
        StudyScreenTest::SetUp();
        UserDefaults::standardUserDefaults().setBool("StudyPageGuideLoaded", true);
        UserDefaults::standardUserDefaults().setBool("StudyPageMenuGuideLoaded", true);
        signInLocally(7);
        ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWiFi);
    }

    // Page 2 of "MODULE 1 - Unit 1" has a click-read area, and a translation area whose
    // recording comes with the unit's package, which also carries 20 KB that do not compress.
    // The book on the device lacks the unit's folder; the server offers the unit.
    void writeBook(const std::string& unit = kUnit) {
        BookPackageBuilder book("M1");
        book.name("七年级英语").covers(1).contentPages(4);
        // The default unit is a module with a unit below it, which together give kUnit. Any other
        // name is written as a module without units, so it reaches the screen exactly as passed.
        if (unit == kUnit) {
            book.module("MODULE 1", 1, 2).unit("Unit 1", 1, 2);
        } else {
            book.module(unit, 1, 2);
        }
        book.module("MODULE 2", 3, 4);
        book.page(2)
            .clickRead("c201", {80, 120, 400, 60}, "one")
            .translation("t201", {100, 300, 500, 80}, "你好", "", true);
        // The fixed seed gives the same bytes on every run. As they do not compress, the package
        // stays large enough for the tests to stop it after 4000, 6000 or 12000 bytes.
        Data noise(20000);
        std::minstd_rand random(17);
        for (auto& byte : noise) {
            byte = static_cast<std::uint8_t>(random() >> 8);
        }
        book.unitFile(unit, "data/" + unit + "/audio/noise.bin", noise);
        // The whole book is written first and the unit's folder then removed, which makes the
        // module missing on the device. The zip is built afterwards and kept in memory as the body
        // the server sends.
        const std::string folder = book.write();
        fs::remove_all(folder + "/" + BookPackageBuilder::unitFolderName(unit));
        const std::string zip = Sandbox::current().tmpPath() + "unit.zip";
        book.writeModuleZip(unit, zip);
        package = *fileio::readFile(zip);
        server.on("GET", "/api/v1/books/module_version",
                  Reply::json(Value::array({Value{{"versions", Value{{unit, "1"}}}}})));
    }

    // Without an argument the server sends the whole package. That body comes from the package
    // field, so writeBook() has to run first.
    void serveAddressAndPackage(std::optional<Reply> reply = std::nullopt) {
        server.on("GET", kAddressPath, Reply::redirect(server.url(kPackagePath)));
        server.on("GET", kPackagePath, reply ? *reply : Reply::file(package));
    }

    // The plain controller at the bottom of the stack gives leave() something to pop back to. Page
    // 2 is entered because it is the page that writeBook() gives hot spots.
    void open() {
        screen = std::make_shared<BookStudyController>();
        screen->setBookId("42");
        screen->setBookEid("M1");
        navigation = showInNavigation(std::make_shared<BaseViewController>());
        navigation->pushViewController_animated(screen, false);
        testing::waitForIdle();
        enterPage("2");
    }

    // The wait is settleMidFlight because a transfer may still be held by a gate here. Dropping
    // both pointers gives up the test's own hold on the screen, so that it can be destroyed.
    void leave() {
        navigation->popViewControllerAnimated(false);
        driver.settleMidFlight();
        screen.reset();
        navigation.reset();
    }

    void enterPage(const std::string& text) {
        driver.tap(driver.findById<ui::TextField>("textFiledPage"));
        driver.clearText();
        driver.type(text);
        driver.pressReturn();
    }

    std::shared_ptr<ImageBrowerView> pages() const { return driver.findByKind<ImageBrowerView>(); }
    // The point is near the page's corner, while the areas from writeBook() begin at 80, 120 and
    // 100, 300, so the tap is meant for the page and not for a hot spot.
    void tapPage() { driver.tapAt(pages()->getDisplayCenterView(), {20, 20}); }
    // Null stands for no pop-up on the screen, so a test can use the result as a condition.
    std::shared_ptr<PopDownloadProgressView> pop() const {
        return driver.existsKind("PopDownloadProgressView") ? driver.findByKind<PopDownloadProgressView>()
                                                            : nullptr;
    }
    // Counts the areas alive on the page in the middle: 1 while the unit is missing, the
    // click-read area, and 2 once the package has brought the translation's recording.
    std::size_t hotSpots() const {
        return pages()->getDisplayCenterView()->listenLayer()->arrCtrlsSource().size();
    }

    // A tap on the page, "立即下载" on the prompt.
    void startDownload() {
        tapPage();
        ASSERT_EQ(alertTitle(), "您还未下载该模块数据包，请点击下载");
        driver.pressAlertButton("立即下载");
    }

    // Waits until the held transfer has stopped in the middle and the screen has shown it.
    void waitForHeldTransfer() {
        ASSERT_TRUE(eventually([this] { return pop() && pop()->progressView()->progress() > 0; }));
    }

    // These files lie beside the book's folder, not in it: the suffix "_temp" gives "M1_MODULE 1 -
    // Unit 1_temp" in the books folder.
    static std::string bookFile(const std::string& suffix) {
        return ConfigGlobal::cachePathBooks() + "/M1_" + kUnit + suffix;
    }
    static std::string resumeFile() { return bookFile("_temp"); }

    // The three rows of a finished download, as "<table> <book> <module>".
    static std::vector<std::string> rows() {
        std::vector<std::string> found;
        for (const auto& row : ModelBookStoreUnitDownload::all()) {
            found.push_back("unit " + row->bookId() + " " + row->unitName() + " " +
                            std::to_string(row->userId()));
        }
        for (const auto& row : ModelBookStoreDownloadRecord::all()) {
            found.push_back("record " + row->bookId() + " " + row->moduleName());
        }
        for (const auto& row : ModelBookRecordOfDownloadUnit::all()) {
            found.push_back("local " + row->bookId() + " " + row->moduleName());
        }
        return found;
    }
    // Before the next case: no rows and no resume file (a finished download leaves its own).
    static void forgetDownloads() {
        fs::remove(resumeFile());
        ModelBookStoreUnitDownload::deleteAll();
        ModelBookStoreDownloadRecord::deleteAll();
        ModelBookRecordOfDownloadUnit::deleteAll();
    }
    // The 42 is the book id set in open() and the 7 is the user from SetUp(), so a change there
    // has to be repeated here.
    static std::vector<std::string> threeRows(const std::string& unit = kUnit) {
        return {"unit 42 " + unit + " 7", "record 42 " + unit, "local 42 " + unit};
    }

    // An empty text means that no HUD is shown, which lets a test expect silence with "".
    std::string hudText() const {
        return driver.existsKind("Hud") ? driver.findByKind<Hud>()->labelText() : "";
    }

    // The bytes of the unit's zip, filled by writeBook() and used both as the server's reply and
    // as a package left on the device.
    std::string package;
    std::shared_ptr<BookStudyController> screen;
    std::shared_ptr<BaseNavigationController> navigation;
};

TEST_F(ModuleDownloadTest, OnWiFiTheUnitDownloadsUnderItsPopUpAndThePageComesAlive) {
    writeBook();
    ReplyGate gate;
    // The reply stops after 4000 bytes until the gate opens, which leaves time to look at the
    // pop-up in the middle of the transfer.
    serveAddressAndPackage(gate.holdBodyAfter(Reply::file(package), 4000));
    open();
    EXPECT_EQ(hotSpots(), 1u);
    startDownload();
    waitForHeldTransfer();
    EXPECT_TRUE(driver.exists("正在下载 : 七年级英语 (MODULE 1 - Unit 1)"));
    // The pop-up starts 64 above its parent's origin and ends at 1088 - 64 = 1024, so it also
    // covers the bar at the top.
    EXPECT_EQ(pop()->frame(), (ui::Rect{0, -64, 768, 1088}));
    // Both the 4000 bytes received and the total of some 20 KB show as 1M, so the text cannot tell
    // how far the transfer is. The bar can.
    EXPECT_EQ(pop()->lbPercent()->text(), "1M / 1M");
    EXPECT_GT(pop()->progressView()->progress(), 0);
    EXPECT_FALSE(driver.findById<ui::TextField>("textFiledPage")->isEnabled());

    gate.open();
    testing::waitForIdle();
    EXPECT_EQ(rows(), threeRows());
    EXPECT_FALSE(pop());
    EXPECT_EQ(hotSpots(), 2u);
    EXPECT_TRUE(driver.findById<ui::TextField>("textFiledPage")->isEnabled());
    EXPECT_FALSE(fs::exists(bookFile("_moduletemp.zip")));
    // With the rows written, the same tap that prompted before raises no alert, and the address
    // has still been asked for once.
    tapPage();
    EXPECT_EQ(alertTitle(), "");
    EXPECT_EQ(server.requestsTo(kAddressPath).size(), 1u);
}

TEST_F(ModuleDownloadTest, ATapBesideTheRunningDownloadsPopUpDoesNotPromptAgain) {
    writeBook();
    ReplyGate gate;
    serveAddressAndPackage(gate.holdBodyAfter(Reply::file(package), 4000));
    open();
    startDownload();
    waitForHeldTransfer();
    driver.tapAt(pop(), {20, 100});  // the dimmed page, away from the pop-up's box
    EXPECT_EQ(alertTitle(), "");

    // The download under the pop-up has to be unharmed by the tap: it ends with its rows and a
    // single address request.
    gate.open();
    testing::waitForIdle();
    EXPECT_EQ(rows(), threeRows());
    EXPECT_EQ(server.requestsTo(kAddressPath).size(), 1u);
}

TEST_F(ModuleDownloadTest, WithoutWiFiTheUserIsAskedOrToldAndNothingStarts) {
    struct Case {
        int status;
        const char* title;
        const char* button;
    };
    writeBook();
    serveAddressAndPackage();
    // Mobile data asks and leaves a choice, while the other two states only inform. An unknown
    // state is treated like no connection.
    for (const auto& [status, title, button] :
         {Case{ReachabilityMonitor::kReachableViaWWAN, "未连接到wifi网络，是否使用流量下载", "取消"},
          Case{ReachabilityMonitor::kNotReachable, "无法连接网络，请稍后重试", "确定"},
          Case{ReachabilityMonitor::kUnknown, "无法连接网络，请稍后重试", "确定"}}) {
        SCOPED_TRACE(title);
        ReachabilityMonitor::shared().setStatus(status);
        open();
        startDownload();
        EXPECT_EQ(alertTitle(), title);
        driver.pressAlertButton(button);
        testing::waitForIdle();
        EXPECT_EQ(alertTitle(), "");
        EXPECT_FALSE(pop());
        EXPECT_TRUE(driver.findById<ui::TextField>("textFiledPage")->isEnabled());
        EXPECT_EQ(server.requestsTo(kAddressPath).size(), 0u);
        // Each case opens its own screen, so the old one is taken down before the next status is
        // set.
        leave();
    }
}

TEST_F(ModuleDownloadTest, OnMobileDataTheConsentStartsTheDownload) {
    writeBook();
    serveAddressAndPackage();
    ReachabilityMonitor::shared().setStatus(ReachabilityMonitor::kReachableViaWWAN);
    open();
    startDownload();
    // This answers the second alert, the question about mobile data; startDownload() has already
    // answered the first.
    driver.pressAlertButton("确认下载");
    testing::waitForIdle();
    EXPECT_EQ(rows(), threeRows());
}

TEST_F(ModuleDownloadTest, PausedByTheApplicationItContinuesLaterFromItsResumeFileWithoutANewAddress) {
    struct Case {
        const char* name;
        bool partialFileGone;
    };
    for (const auto& [name, partialFileGone] :
         {Case{"partial file kept", false}, Case{"partial file gone", true}}) {
        SCOPED_TRACE(name);
        // The download of the first case puts the unit on the device, so the book is written anew
        // to make the unit missing again.
        writeBook();
        ReplyGate gate;
        serveAddressAndPackage(gate.holdBodyAfter(Reply::file(package), 4000));
        // The server's list of requests grows across both cases, so the checks below compare with
        // the counts taken here.
        const std::size_t addressesBefore = server.requestsTo(kAddressPath).size();
        const std::size_t packagesBefore = server.requestsTo(kPackagePath).size();
        open();
        startDownload();
        waitForHeldTransfer();
        NotificationCenter::defaultCenter().post(kNotifDownloadModulePause);
        testing::waitForIdle();
        EXPECT_TRUE(fs::exists(resumeFile()));
        EXPECT_EQ(pop()->btnPlay()->currentTitle(), "继续");

        // The pop-up covers the bar: "取消", then "否", hides it and keeps the resume file.
        driver.tap("取消");
        EXPECT_EQ(alertTitle(), "确定删除当前未下载完的数据包吗?");
        driver.pressAlertButton("否");
        EXPECT_FALSE(pop());
        EXPECT_TRUE(fs::exists(resumeFile()));
        leave();

        if (partialFileGone) {
            // The client refuses the resume (code 2): the screen drops its resume file and
            // loads the package again from the address that failed, asking for no new one.
            fs::remove_all(Sandbox::current().tmpPath() + "HttpDownloads");
        }
        // The path still has the gated reply, so the gate is opened before the second download or
        // that one would be held as well.
        gate.open();
        open();
        startDownload();
        testing::waitForIdle();
        EXPECT_EQ(rows(), threeRows());
        // The one address request belongs to the first start. The two package requests are the
        // held transfer and the one that followed it on the new screen.
        EXPECT_EQ(server.requestsTo(kAddressPath).size(), addressesBefore + 1);
        const auto packageRequests = server.requestsTo(kPackagePath);
        ASSERT_EQ(packageRequests.size(), packagesBefore + 2);
        // A Range header means that the transfer went on from the bytes already stored. With the
        // partial file gone there is nothing to go on from, and the package is asked for from its
        // start.
        EXPECT_EQ(packageRequests.back().header("Range").has_value(), !partialFileGone);
        EXPECT_EQ(hotSpots(), 2u);
        leave();
        forgetDownloads();
    }
}

TEST_F(ModuleDownloadTest, ThePopUpsButtonsPauseContinueAndCancelTheTransfer) {
    writeBook();
    ReplyGate gate;
    serveAddressAndPackage(gate.holdBodyAfter(Reply::file(package), 4000));
    open();
    startDownload();
    waitForHeldTransfer();
    driver.tap("暂停");
    testing::waitForIdle();
    ASSERT_TRUE(fs::exists(resumeFile()));

    // "继续" continues from the resume file, held again; "否" keeps it paused.
    driver.tap("继续");
    // The paused transfer made the first package request, so a second one shows that "继续" has
    // reached the server. Only then is the pop-up cancelled.
    ASSERT_TRUE(eventually([this] { return server.requestsTo(kPackagePath).size() == 2; }));
    EXPECT_TRUE(server.requestsTo(kPackagePath).back().header("Range").has_value());
    driver.tap("取消");
    driver.pressAlertButton("否");
    testing::waitForIdle();
    EXPECT_FALSE(pop());
    // The size is kept to show at the end that cancelling on the next screen neither removes nor
    // resizes this file.
    const auto pausedAt = fs::file_size(resumeFile());

    // On a new screen the transfer continues from the file alone, with no address known to the
    // screen; "是" still cancels it, and the resume file stays.
    leave();
    ReplyGate later;
    // This replaces the first gate's reply with one that stops later. The first gate let 4000
    // bytes through per reply, so reaching 12000 shows that new bytes arrived on this screen.
    server.on("GET", kPackagePath, later.holdBodyAfter(Reply::file(package), 12000));
    open();
    startDownload();
    ASSERT_TRUE(eventually([] {
        const auto running = NetworkService::sharedNetworkService()->serviceManager()->runningDownloads();
        return !running.empty() && running.front()->countOfBytesReceived() >= 12000;
    }));
    driver.tap("取消");
    driver.pressAlertButton("是");
    // Well before a stalled transfer would time out by itself.
    EXPECT_TRUE(MainLoop::main().runUntil(
        [] { return NetworkService::sharedNetworkService()->serviceManager()->runningDownloads().empty(); },
        3));
    testing::waitForIdle();
    EXPECT_FALSE(pop());
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(fs::file_size(resumeFile()), pausedAt);
    EXPECT_TRUE(driver.findById<ui::TextField>("textFiledPage")->isEnabled());
    // A single address request covers both screens, so the resume file alone was enough to find
    // the package again.
    EXPECT_EQ(server.requestsTo(kAddressPath).size(), 1u);
}

TEST_F(ModuleDownloadTest, APackageLeftByAnEarlierRunIsUnpackedWithoutARequestOrDeletedWhenItCannotBeOpened) {
    struct Case {
        const char* name;
        bool valid;
        const char* hud;
    };
    for (const auto& [name, valid, hud] :
         {Case{"a whole package", true, ""}, Case{"not a zip", false, "解压失败"}}) {
        SCOPED_TRACE(name);
        writeBook();
        // The file is placed where a download would leave its package before unpacking. It exists
        // before the prompt is answered, so the screen finds it and does not ask the server.
        fileio::writeFileAtomically(bookFile("_moduletemp.zip"), valid ? package : std::string("not a zip"),
                                    0644);
        open();
        startDownload();
        testing::waitForIdle();
        // A whole package ends like a download, with its rows and a second hot spot. A broken one
        // leaves no rows, shows its message and keeps the page at one hot spot. The file is gone
        // in both cases.
        EXPECT_EQ(rows(), valid ? threeRows() : std::vector<std::string>{});
        EXPECT_EQ(hudText(), hud);
        EXPECT_FALSE(fs::exists(bookFile("_moduletemp.zip")));
        EXPECT_EQ(hotSpots(), valid ? 2u : 1u);
        EXPECT_EQ(server.requestsTo(kAddressPath).size() + server.requestsTo(kPackagePath).size(), 0u);
        EXPECT_TRUE(driver.findById<ui::TextField>("textFiledPage")->isEnabled());
        leave();
        forgetDownloads();
    }
}

TEST_F(ModuleDownloadTest, ATransferCutShortKeepsWhatArrivedForTheNextPrompt) {
    writeBook();
    Reply cutShort = Reply::file(package);
    // The server breaks off after 6000 bytes, so the transfer fails by itself and nobody pauses
    // it. The resume file must be written on this path too.
    cutShort.cutOffAfter = 6000;
    serveAddressAndPackage(cutShort);
    open();
    startDownload();
    testing::waitForIdle();
    EXPECT_EQ(hudText(), "下载出错，请确认网络连接");
    EXPECT_FALSE(pop());
    EXPECT_TRUE(rows().empty());
    ASSERT_TRUE(fs::exists(resumeFile()));

    server.on("GET", kPackagePath, Reply::file(package));
    // The same screen is used again without reopening it, so the failed transfer must have left it
    // able to prompt and start once more.
    startDownload();
    testing::waitForIdle();
    EXPECT_EQ(rows(), threeRows());
    EXPECT_EQ(server.requestsTo(kAddressPath).size(), 1u);
    // The bytes 0 to 5999 had arrived, so the next one wanted is at offset 6000.
    EXPECT_EQ(server.requestsTo(kPackagePath).back().header("Range"), "bytes=6000-");
}

TEST_F(ModuleDownloadTest, ACorruptPackageTellsOfTheUnpackingThenOfTheDownload) {
    writeBook();
    // The transfer itself succeeds here, as all 3000 bytes arrive. The failure comes when they are
    // unpacked.
    serveAddressAndPackage(Reply::file(std::string(3000, 'x')));
    open();
    startDownload();
    testing::waitForIdle();
    EXPECT_EQ(hudText(), "解压出错");
    // The two messages follow each other in the same HUD. The second appears once the test's clock
    // has moved on by a second, so the first can be checked before that.
    clock().advance(1.0);
    driver.settle();
    EXPECT_EQ(hudText(), "下载出错，请确认网络连接");
    EXPECT_FALSE(pop());
    EXPECT_TRUE(rows().empty());
}

TEST_F(ModuleDownloadTest, ATotalOfAThousandBytesOrLessNeverMovesTheBar) {
    writeBook();
    ReplyGate gate;
    // The total is exactly 1000, the largest that leaves the bar still. The reply stops at 600
    // bytes, so a moving bar would show 60 percent.
    serveAddressAndPackage(gate.holdBodyAfter(Reply::file(std::string(1000, 'x')), 600));
    open();
    startDownload();
    // The bar cannot signal progress here, so the test waits for the byte count of the running
    // transfer itself.
    ASSERT_TRUE(eventually([] {
        const auto running = NetworkService::sharedNetworkService()->serviceManager()->runningDownloads();
        return !running.empty() && running.front()->countOfBytesReceived() >= 600;
    }));
    driver.settleMidFlight();
    ASSERT_TRUE(pop());
    EXPECT_EQ(pop()->lbPercent()->text(), "0M / 0M");
    EXPECT_EQ(pop()->progressView()->progress(), 0);
    // The held reply is released so that the transfer can end before the test does.
    gate.open();
    testing::waitForIdle();
}

TEST_F(ModuleDownloadTest, AnAddressFailureOrAnAnswerWithoutAnAddressEnablesTheControlsAgain) {
    writeBook();
    // The first reply fails outright, the second is a redirect that names no target. Both have to
    // end in the same alert.
    for (const auto& reply : {Reply::withStatus(500), Reply::redirect("")}) {
        server.on("GET", kAddressPath, reply);
        open();
        startDownload();
        testing::waitForIdle();
        EXPECT_EQ(alertMessage(), "获取下载内容失败，请稍后重试");
        // The controls stay locked while the alert is up; it is the button that frees them.
        EXPECT_FALSE(driver.findById<ui::TextField>("textFiledPage")->isEnabled());
        driver.pressAlertButton("确定");
        EXPECT_TRUE(driver.findById<ui::TextField>("textFiledPage")->isEnabled());
        EXPECT_FALSE(pop());
        leave();
    }
    EXPECT_EQ(server.requestsTo(kPackagePath).size(), 0u);
}

TEST_F(ModuleDownloadTest, AModuleNameThatLeavesTheBooksFolderIsRefusedBeforeAnyFileIsTouched) {
    writeBook("../x");
    serveAddressAndPackage();
    open();
    // The list is taken after the book has opened, so files made by opening it do not count as a
    // change. What is compared is the paths under the sandbox's home, not the contents of the
    // files.
    std::vector<std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(Sandbox::current().homePath())) {
        before.push_back(entry.path());
    }
    startDownload();
    testing::waitForIdle();
    // The refusal uses the same alert as a failed address request, although no request was sent.
    EXPECT_EQ(alertMessage(), "获取下载内容失败，请稍后重试");
    driver.pressAlertButton("确定");
    std::vector<std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(Sandbox::current().homePath())) {
        after.push_back(entry.path());
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(server.requestsTo("/api/v1/books/M1/module_data").size(), 0u);
}

TEST_F(ModuleDownloadTest, AScreenDestroyedWhileItsDownloadRunsKeepsTheResumeFile) {
    writeBook();
    ReplyGate gate;
    serveAddressAndPackage(gate.holdBodyAfter(Reply::file(package), 4000));
    open();
    startDownload();
    waitForHeldTransfer();
    // A weak pointer watches the screen without keeping it alive. That it has expired after
    // leave(), with the gate still closed, shows that the running transfer does not own the
    // screen.
    const std::weak_ptr<BookStudyController> gone = screen;
    leave();
    EXPECT_TRUE(gone.expired());
    testing::waitForIdle();
    EXPECT_TRUE(fs::exists(resumeFile()));
    EXPECT_TRUE(rows().empty());
}

}  // namespace
}  // namespace parlivo
