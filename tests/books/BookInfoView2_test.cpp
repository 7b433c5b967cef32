/*
 * Checks the detail panel on its own, with no controller: show() puts a BookInfoView2 under a bare
 * root view and a recording owner takes the place of the delegate. The panel draws its texts from
 * the model and its button or ring from what the device holds for the model's code, so a test
 * seeds the download row before it calls show(). After that, states and progress are pushed in
 * through the panel's setters, and waitForIdle() lets them reach the views before they are read.
 */
#include "books/BookInfoView2.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "download/store/Util_RecordOfKindsDownload.h"
#include "foundation/store/DBInit.h"
#include "foundation/views/UIColorHex.h"
#include "library/DownloadTaskState.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/WaitForIdle.h"
#include "tests/support/packages/DownloadTest.h"

namespace parlivo::testing {
namespace {

// Writes down each call as one string, with the counts of a pause in it, so that a test can
// compare kind, order and numbers together, as in "pause 60/120".
class RecordingOwner : public BookDetailViewDelegate {
  public:
    std::vector<std::string> calls;
    void downLoadTheBook() override { calls.push_back("download"); }
    void studyTheBook() override { calls.push_back("study"); }
    void pauseThedownloadTaskWithCompele_total(std::int64_t complete, std::int64_t total) override {
        calls.push_back("pause " + std::to_string(complete) + "/" + std::to_string(total));
    }
    void resumeThedownloadTask() override { calls.push_back("resume"); }
};

class BookInfoView2Test : public SandboxTest {
  protected:
    void SetUp() override {
        SandboxTest::SetUp();
        DBInit::dbInit();
    }
    // Each call replaces root, panel and driver, but the owner stays, and with it the calls
    // recorded so far. The code "7A1" ties the panel to a row seeded under that code.
    std::shared_ptr<BookInfoView2> show(const std::string& name, const std::string& publisher) {
        auto model = std::make_shared<ModelBookInfoDetail>();
        model->setCode("7A1");
        model->setBookName(name);
        model->setPublishingHouseName(publisher);
        root = ui::View::create(ui::Screen::mainScreen().bounds());
        panel = ui::make<BookInfoView2>(root->bounds());
        panel->setModel(model);
        panel->setDelegate(owner);
        root->addSubview(panel);
        driver = std::make_unique<ui::Driver>(root);
        driver->settle();
        return panel;
    }
    // The label beside a caption.
    std::string valueBeside(const std::string& caption) const {
        const auto label = driver->find(caption);
        for (const auto& view : label->superview()->subviews()) {
            const auto value = std::dynamic_pointer_cast<ui::Label>(view);
            // A value belongs to its caption when both labels have the same top edge; the caption
            // itself is passed over. The caller gets "(none)" if there is no such label, which
            // keeps that apart from a value that is shown but empty.
            if (value && value != label && value->frame().minY() == label->frame().minY()) {
                return value->text();
            }
        }
        return "(none)";
    }
    std::string title() const { return panel->btnDownload()->currentTitle().value_or(""); }

    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    std::shared_ptr<ui::View> root;
    std::shared_ptr<BookInfoView2> panel;
    std::unique_ptr<ui::Driver> driver;
};

TEST_F(BookInfoView2Test, ABlankNameLeavesThePanelEmpty) {
    for (const auto* name : {"", "   "}) {
        show(name, "人教版");
        // Only the name of length zero must leave the panel without subviews. For the three spaces
        // the right side is false, so there the panel has to be filled.
        EXPECT_EQ(panel->subviews().empty(), std::string(name).empty()) << "[" << name << "]";
    }
}

TEST_F(BookInfoView2Test, TheTextsAreCleanedAndALongNamePushesTheRowsDown) {
    struct Case {
        std::string name;
        std::string publisher;
        std::string shownPublisher;
    };
    // Outlives the passes: the short names come first and leave the button's height here for the
    // long name to be compared with.
    double shortButtonY = 0;
    for (const auto& [name, publisher, shownPublisher] :
         {Case{"英语", "null", ""}, Case{"英语", " 人教版\n", "人教版"},
          Case{std::string(60, 'W'), "人教版", "人教版"}}) {
        SCOPED_TRACE(publisher);
        show(name, publisher);
        EXPECT_EQ(valueBeside("出版社: "), shownPublisher);
        const double publisherY = driver->find("出版社: ")->frame().minY();
        const double buttonY = panel->btnDownload()->frame().minY();
        // size() counts bytes: "英语" has 6 in UTF-8 and the long name 60, so 10 divides them.
        if (name.size() > 10) {
            EXPECT_GT(publisherY, driver->find("书\t名: ")->frame().maxY());
            EXPECT_GT(buttonY, shortButtonY);
        } else {
            shortButtonY = buttonY;
        }
        // The info view is fitted to its content: it ends 12 below the button, wherever a long
        // name has pushed that.
        EXPECT_EQ(panel->infoView()->frame().height(), panel->btnDownload()->frame().maxY() + 12);
    }
}

TEST_F(BookInfoView2Test, TheButtonFollowsTheStateAndOnlyStudyAndDownloadAct) {
    show("英语", "人教版");
    EXPECT_EQ(title(), "下载");  // nothing on the device
    struct Case {
        std::uint64_t state;
        std::string title;
        std::string background;
        bool enabled;
        std::string call;
    };
    // The order matters: 7 follows 1 and must keep the "下载中" that 1 has set. After state 2 the
    // same 7 would have to show "下载".
    const std::vector<Case> cases{
        {0, "学习", "1387E4", true, "study"},
        {1, "下载中", "CFCFCF", false, ""},
        {7, "下载中", "CFCFCF", false, ""},  // unknown states change nothing
        {2, "下载", "1387E4", true, "download"},
    };
    for (const auto& [state, shown, background, enabled, call] : cases) {
        SCOPED_TRACE(state);
        owner->calls.clear();
        panel->setStateOfUserBook(state);
        waitForIdle();
        EXPECT_EQ(title(), shown);
        EXPECT_EQ(panel->btnDownload()->backgroundColor(), UIColorHex::colorWithHexString(background));
        EXPECT_EQ(panel->btnDownload()->isEnabled(), enabled);
        // A disabled button is not tapped, so the empty call of those cases is never compared.
        if (enabled) {
            driver->tap(panel->btnDownload());
            EXPECT_EQ(owner->calls, std::vector<std::string>{call});
        }
    }
}

TEST_F(BookInfoView2Test, TheRingShowsTheRowAndHandsItsCountsToTheOwner) {
    // The row has to be there before show(), as the panel reads it when it is given its model. Its
    // progress is kept under "book_" and the code.
    DownloadHarness::seedDownload("7A1", DownloadTaskStateDuring);
    Util_RecordOfKindsDownload::updateRecordOfDownloadProgress_downloadData_totalData("book_7A1", 30, 120);
    show("英语", "人教版");
    EXPECT_EQ(title(), "下载中");
    const auto ring = panel->progressOfDownloadView();
    EXPECT_EQ(ring->superview(), panel->infoView());
    // 30 of 120 bytes make a quarter.
    EXPECT_DOUBLE_EQ(ring->progress(), 0.25);

    panel->resetPorgressView(DownloadProgress{60, 120});
    waitForIdle();
    EXPECT_DOUBLE_EQ(ring->progress(), 0.5);
    driver->tap("暂停");
    // The owner gets the counts pushed in last, 60 of 120, and not the 30 of 120 that the row
    // still holds.
    EXPECT_EQ(owner->calls, std::vector<std::string>{"pause 60/120"});

    // The state is set on the ring itself, which is enough to turn "暂停" into "继续".
    ring->setDownloadState(DownloadTaskStatePause);
    driver->tap("继续");
    EXPECT_EQ(owner->calls.back(), "resume");

    // A total of 0 gives no fraction, so the ring has to show 0.01, whether 0 or 5 bytes have
    // come.
    for (const auto& progress : {DownloadProgress{0, 0}, DownloadProgress{5, 0}}) {
        panel->resetPorgressView(progress);
        waitForIdle();
        EXPECT_DOUBLE_EQ(ring->progress(), 0.01);
    }
}

}  // namespace
}  // namespace parlivo::testing
