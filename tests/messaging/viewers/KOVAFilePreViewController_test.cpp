// The file message screen: one button that downloads the file, cancels the download, offers a
// retry after a failure and, once the file is on the device, offers it to other applications.
#include "messaging/viewers/KOVAFilePreViewController.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/replies/ReceivedFileReplies.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/im/ImMessageObject.h"
#include "platform/ui/DocumentInteractionController.h"
#include "platform/ui/ProgressBar.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Contains;
using testing::ReceivedFileReplies::Serving;
namespace receivedFiles = testing::ReceivedFileReplies;

// The last part equals the file name in localPath, and the cancelTask entries carry it as well.
// The screen's title is the display name 课堂笔记.pdf, so the tests can tell the two names apart.
constexpr const char* kReceivedDocumentRoute = "/im/received/notes.pdf";

class KOVAFilePreViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        localPath = Sandbox::current().documentsPath() + "/received/notes.pdf";
        navigation = showInNavigation(std::make_shared<ui::ViewController>());
    }
    // The screens go with the window, while the messaging client they cancel with still lives.
    void TearDown() override {
        navigation.reset();
        MessagingScreenTest::TearDown();
    }

    // Opens the screen on a file object that carries both the server address and localPath.
    // Whether a file already lies at localPath decides the first button: 下载文件 without one,
    // 用其他应用程序打开 with one.
    std::shared_ptr<KOVAFilePreViewController> open() {
        auto screen = KOVAFilePreViewController::initWithFileObject(
            receivedFiles::document(files.url(kReceivedDocumentRoute), localPath));
        navigation->pushViewController_animated(screen, true);
        driver.settle();
        return screen;
    }
    // Puts the file where a finished download would leave it, so call it before open() to start
    // with the button that offers the file.
    void keepOnDevice() const {
        std::filesystem::create_directories(std::filesystem::path(localPath).parent_path());
        fileio::writeFileAtomically(localPath, receivedFiles::documentBytes(), 0600);
    }
    // The bar while it shows; none while hidden.
    std::optional<float> shownProgress() const {
        const auto bars = driver.findAllByKind<ui::ProgressBar>();
        // An absent value means a hidden bar, which a progress of 0 could not express, since a
        // visible bar may stand at 0.
        return bars.empty() ? std::nullopt : std::optional<float>(bars.front()->progress());
    }
    std::vector<std::string> resourceCalls() const { return device->resourceService()->callLog().calls(); }

    std::string localPath;
    std::shared_ptr<BaseNavigationController> navigation;
};

// The steps run on one screen and build on each other: each press names the title that the step
// before left on the button, so they cannot be reordered or run singly.
TEST_F(KOVAFilePreViewControllerTest, TheButtonDownloadsCancelsRetriesAndFinallyOpens) {
    testing::ReplyGate gate;
    const std::string bytes = receivedFiles::documentBytes();
    const auto screen = open();
    EXPECT_EQ(screen->title(), "课堂笔记.pdf");
    EXPECT_THAT(driver.snapshot(), testing::ShowsText("课堂笔记.pdf"));

    struct Step {
        const char* name;
        // Without a value the earlier reply stays in place; the step "cancelled" still has the
        // held one behind it.
        std::optional<testing::Reply> served;  // what the server answers from now on
        std::string press;                     // "" for none
        bool untilProgress;                    // the transfer is held: wait for its first bytes
        std::string title;
        bool barShown;
        bool fileOnDevice;
    };
    // The replies are made here but reach the server one at a time in the loop. The held one sends
    // half of the body and then waits on the gate, which this test does not open: the download
    // ends by being cancelled.
    const std::vector<Step> steps{
        {"opened", std::nullopt, "", false, "下载文件", false, false},
        {"a download under way", gate.holdBodyAfter(testing::Reply::file(bytes), bytes.size() / 2),
         "下载文件", true, "取消下载", true, false},
        {"cancelled", std::nullopt, "取消下载", false, "下载文件", false, false},
        {"refused by the server", receivedFiles::served(bytes, Serving::Refused), "下载文件", false,
         "下载失败，点击重新下载", false, false},
        {"cut off half way", receivedFiles::served(bytes, Serving::CutOff), "下载失败，点击重新下载", false,
         "下载失败，点击重新下载", false, false},
        {"retried whole", receivedFiles::served(bytes, Serving::Whole), "下载失败，点击重新下载", false,
         "用其他应用程序打开", false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.served) {
            // Installed before the press, because the press sends the request.
            files.on("GET", kReceivedDocumentRoute, *step.served);
        }
        if (!step.press.empty()) {
            driver.tap(step.press);
        }
        if (step.untilProgress) {
            // A held transfer does not finish by itself, so this step waits for the download to
            // begin and looks at the screen mid flight. The other steps run until nothing is left
            // to do.
            ASSERT_TRUE(eventually([&] { return screen->isDownLoading(); }));
            driver.settleMidFlight();
        } else {
            testing::waitForIdle();
        }
        EXPECT_TRUE(driver.exists(step.title));
        EXPECT_EQ(shownProgress().has_value(), step.barShown);
        // Checked after every step, so a cancelled, refused or cut-off transfer must leave nothing
        // at localPath; a partial file there would pass for a finished download.
        EXPECT_EQ(std::filesystem::exists(localPath), step.fileOnDevice);
    }
    EXPECT_EQ(shownProgress(), std::nullopt);
    // The retry has to bring the whole content, with nothing left over from the halves that
    // arrived before.
    EXPECT_EQ(fileio::readFile(localPath), bytes);
    EXPECT_THAT(resourceCalls(), Contains("ImResourceService.cancelTask(notes.pdf)"));
}

TEST_F(KOVAFilePreViewControllerTest, TheBarShowsTheShareOfTheFileThatHasArrived) {
    testing::ReplyGate gate;
    const std::string bytes = receivedFiles::documentBytes();
    files.on("GET", kReceivedDocumentRoute,
             gate.holdBodyAfter(testing::Reply::file(bytes), bytes.size() / 2));
    open();

    // Uses the same whole-number half as the held reply, so an odd size works too: of 1001 bytes
    // 500 arrive, a share of about 0.4995 and not 0.5.
    const float half = static_cast<float>(bytes.size() / 2) / static_cast<float>(bytes.size());

    driver.tap("下载文件");
    // An exact comparison. While the bar is hidden the value is absent and equals no number, so
    // the wait goes on until the bar shows this share.
    EXPECT_TRUE(eventually([&] { return shownProgress() == half; }));
    EXPECT_TRUE(driver.exists("取消下载"));
}

TEST_F(KOVAFilePreViewControllerTest, OpeningOffersTheFileToOtherApplicationsOrSaysNoneOpensIt) {
    struct Case {
        const char* name;
        std::vector<std::string> pdfReaders;
        std::string alertMessage;  // "" for none
    };
    const std::vector<Case> cases{
        {"no application opens PDF files", {}, "未找到打开该应用的程序"},
        {"two readers", {"阅读器", "邮件"}, ""},
    };
    // Placed once for both cases, since offering the file must leave it as it is; the check after
    // the loop relies on that.
    keepOnDevice();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::DocumentInteractionController::setApplicationsForExtension("pdf", c.pdfReaders);
        // The log is shared by all screens, so entries of the case before would break the
        // comparison of the full list below.
        ui::DocumentInteractionController::callLog().clear();
        open();

        driver.tap("用其他应用程序打开");

        EXPECT_EQ(alertMessage(), c.alertMessage);
        // The expected entry lists the address and then the readers: "…notes.pdf, 阅读器, 邮件)" for
        // two, "…notes.pdf)" for none. The menu is asked for in both cases, and the alert follows
        // when nobody can open the file.
        std::string offered = "DocumentInteractionController.presentOpenInMenu(file://" + localPath;
        for (const auto& reader : c.pdfReaders) {
            offered += ", " + reader;
        }
        EXPECT_EQ(ui::DocumentInteractionController::callLog().calls(),
                  (std::vector<std::string>{
                      "DocumentInteractionController.interactionControllerWithURL(file://" + localPath + ")",
                      offered + ")"}));
        // The alert has to be dismissed before the screen is popped and the next case opens.
        if (!c.alertMessage.empty()) {
            EXPECT_EQ(alertTitle(), "");
            EXPECT_EQ(alertButtons(), (std::vector<std::string>{"确定"}));
            testing::pressAlertButton("确定");
        }
        navigation->popViewControllerAnimated(false);
    }
    EXPECT_EQ(fileio::readFile(localPath), receivedFiles::documentBytes())
        << "the file is handed over untouched";
}

TEST_F(KOVAFilePreViewControllerTest, DestroyingTheScreenCancelsItsDownload) {
    testing::ReplyGate gate;
    const std::string bytes = receivedFiles::documentBytes();
    files.on("GET", kReceivedDocumentRoute,
             gate.holdBodyAfter(testing::Reply::file(bytes), bytes.size() / 2));
    // Held weakly, so that the navigation stack is the owner and going back destroys the screen.
    std::weak_ptr<KOVAFilePreViewController> screen = open();
    driver.tap("下载文件");
    // Going back before the transfer has begun would leave no download to cancel.
    ASSERT_TRUE(eventually([&] { return shownProgress().has_value(); }));

    driver.tapId("back");
    ASSERT_TRUE(screen.expired());
    EXPECT_THAT(resourceCalls(), Contains("ImResourceService.cancelTask(notes.pdf)"));

    // The held half is let go after the screen is gone: even with the rest of the body free to
    // arrive, no file may appear at localPath.
    gate.open();
    testing::waitForIdle();
    EXPECT_FALSE(std::filesystem::exists(localPath));
}

}  // namespace
}  // namespace parlivo
