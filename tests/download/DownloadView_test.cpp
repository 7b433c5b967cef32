// The main page's package download pop-up: its text and bar, and the pause, continue and
// cancel of a real transfer on the package downloader's client.
#include "download/views/DownloadView.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "download/engine/CDNDownloader.h"
#include "fixtures/packages/StudyPackages.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Screen.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo::testing {
namespace {

constexpr std::size_t kDictionaryWords = 40;

class DownloadViewTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        host = show(std::make_shared<ui::ViewController>());
        pop = DownloadView::initWithTitle("正在下载：词典");
        pop->showInView(host->view());
        driver.settle();
    }
    void TearDown() override {
        gate.open();
        // A continued transfer ends in an unpack whose answer comes to this fixture.
        EXPECT_TRUE(waitForIdle());
        SingleInstance<CDNDownloader>::reset();
        ScreenTest::TearDown();
    }

    // A transfer of the dictionary package held after its first 2000 bytes; its failure and
    // resume data go to the pop-up as the main page hands them over.
    std::shared_ptr<HttpTask> startHeldTransfer(const Data& resumeData = {}) {
        server.on("GET", StudyPackages::kDictPath,
                  gate.holdBodyAfter(Reply::file(StudyPackages::dictionaryZip(kDictionaryWords)), 2000));
        auto task = CDNDownloader::downloadGrammarOrDictWithUrlStr_type_resumeData_progress_success_failure(
            server.url(StudyPackages::kDictPath), "1", resumeData, nullptr, nullptr,
            [this](const HttpError& error) { failures.push_back(error); });
        EXPECT_TRUE(
            eventually([&] { return resumeData.empty() ? task->countOfBytesReceived() >= 2000 : true; }));
        return task;
    }

    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<DownloadView> pop;
    ReplyGate gate;
    std::vector<HttpError> failures;
};

TEST_F(DownloadViewTest, TheMegabytesAndTheBarFollowTheReportedBytes) {
    EXPECT_EQ(pop->lbPercent()->text(), "0/0M");
    EXPECT_EQ(pop->progressView()->progress(), 0.0f);
    EXPECT_TRUE(driver.exists("正在下载：词典"));
    struct Case {
        std::int64_t received;
        std::int64_t total;
        const char* text;
        float bar;
    };
    for (const Case& c :
         {Case{1'572'864, 10'485'760, "1.5/10.0M", 0.15f}, Case{5, 0, "1.5/10.0M", 0.15f},
          Case{5, -1, "1.5/10.0M", 0.15f}, Case{10'485'760, 10'485'760, "10.0/10.0M", 1.0f}}) {
        SCOPED_TRACE(c.text);
        pop->setProgressWithCurrentByte_withTotalByte(c.received, c.total);
        EXPECT_EQ(pop->lbPercent()->text(), c.text);
        EXPECT_FLOAT_EQ(pop->progressView()->progress(), c.bar);
    }
}

TEST_F(DownloadViewTest, TheBoxIsCentredOnATablet) {
    pop->removeFromSuperview();
    ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Tablet);
    pop = DownloadView::initWithTitle("正在下载：语法库");
    EXPECT_EQ(pop->frame(), (ui::Rect{0, 0, 768, 1024}));
    EXPECT_EQ(pop->bgView()->frame(), (ui::Rect{125, 402, 518, 220}));
    EXPECT_EQ(pop->lbPercent()->frame().size, (ui::Size{150, 17}));
}

TEST_F(DownloadViewTest, PauseWaitsForTheResumeDataAndContinueHandsThemToTheOwner) {
    pop->setTask(startHeldTransfer());
    std::vector<Data> resumedWith;
    std::shared_ptr<HttpTask> resumedTask;
    pop->setResumeDownload([&](const Data& resumeData) {
        resumedWith.push_back(resumeData);
        resumedTask = startHeldTransfer(resumeData);
        return resumedTask;
    });

    // Pressed without letting the main loop run, so the resume data cannot have arrived yet:
    // until they do, a continue would start a second transfer from nothing.
    pop->btnPlay()->sendActionsForControlEvents(ui::TouchUpInside);
    EXPECT_FALSE(pop->btnPlay()->isEnabled());
    EXPECT_EQ(pop->btnPlay()->currentTitle(), "继续");
    ASSERT_TRUE(eventually([&] { return pop->btnPlay()->isEnabled(); }));
    ASSERT_FALSE(pop->resumeData().empty());
    ASSERT_TRUE(eventually([&] { return failures.size() == 1; }));
    EXPECT_EQ(failures.at(0).code, kHttpErrorCancelled);

    driver.tap("继续");
    ASSERT_EQ(resumedWith.size(), 1u);
    EXPECT_EQ(resumedWith.at(0), pop->resumeData());
    EXPECT_EQ(pop->task(), resumedTask);
    EXPECT_EQ(pop->btnPlay()->currentTitle(), "暂停");
}

TEST_F(DownloadViewTest, CancelRemovesThePopUpAndStopsTheTaskWithoutResumeData) {
    const auto task = startHeldTransfer();
    pop->setTask(task);
    int resumes = 0;
    pop->setResumeDownload([&](const Data&) {
        ++resumes;
        return nullptr;
    });
    driver.tap("取消");
    EXPECT_EQ(pop->superview(), nullptr);
    EXPECT_FALSE(driver.exists("正在下载：词典"));
    ASSERT_TRUE(eventually([&] { return failures.size() == 1; }));
    EXPECT_EQ(failures.at(0).code, kHttpErrorCancelled);
    EXPECT_TRUE(failures.at(0).resumeData.empty());
    EXPECT_EQ(resumes, 0);
}

}  // namespace
}  // namespace parlivo::testing
