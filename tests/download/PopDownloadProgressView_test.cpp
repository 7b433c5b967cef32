// The study screen's module download pop-up on a tablet: its progress text and bar, the
// unpacking state and the two buttons, driven as a user taps them.
#include "download/views/PopDownloadProgressView.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Screen.h"
#include "tests/support/screens/ScreenTest.h"

namespace parlivo {
namespace {

// Shows the pop-up over a host controller, taps it through a screen driver, and checks its texts,
// frames and what it tells its delegate. The recording delegate adds one word per callback to a
// single list, so both the order and the number of calls can be compared. showPop can be called
// again to replace the pop-up with a fresh one, while host and delegate live for the whole test.
class RecordingPopDelegate : public PopDownloadProgressViewDelegate {
  public:
    void downLoadTaskPause() override { calls.emplace_back("pause"); }
    void restartDownLoadTask() override { calls.emplace_back("restart"); }
    void confirmDownLoadTaskCancel() override { calls.emplace_back("cancel"); }
    std::vector<std::string> calls;
};

class PopDownloadProgressViewTest : public testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The profile comes before the window takes the screen's bounds; the other way round the
        // window would keep the size of the former profile.
        ui::Screen::mainScreen().setProfile(ui::DeviceProfile::Tablet);
        window()->setFrame(ui::Screen::mainScreen().bounds());
        host = show(std::make_shared<ui::ViewController>());
        showPop();
    }

    // As the study screen shows it: over the whole screen and the navigation bar.
    void showPop() {
        // The old pop-up has to leave the screen first, or the driver would find the labels and
        // buttons of both.
        if (pop) {
            pop->removeFromSuperview();
        }
        // Begins 64 above the host view's origin and is 64 taller than 1024, so its lower edge
        // still lies at 1024.
        pop = ui::make<PopDownloadProgressView>(ui::Rect{0, -64, 768, 1024 + 64});
        pop->setDelegate(delegate);
        host->view()->addSubview(pop);
        pop->layoutViewWithTitle("正在下载 : 七年级英语 (MODULE 1 - Unit 1)");
        driver.settle();
    }

    bool unpacking() const { return driver.exists("解压中") && !driver.existsKind("ProgressBar"); }

    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<PopDownloadProgressView> pop;
    std::shared_ptr<RecordingPopDelegate> delegate = std::make_shared<RecordingPopDelegate>();
};

TEST_F(PopDownloadProgressViewTest, TheBoxIsCentredWithItsPartsInOrder) {
    // Centred in the pop-up's own 768 by 1088 area: (768 - 518) / 2 = 125 and (1088 - 230) / 2 =
    // 429.
    EXPECT_EQ(pop->bgView()->frame(), (ui::Rect{125, 429, 518, 230}));
    EXPECT_TRUE(driver.exists("正在下载 : 七年级英语 (MODULE 1 - Unit 1)"));
    EXPECT_EQ(pop->lbPercent()->text(), "0M / 0M");
    EXPECT_LT(pop->lbTitle()->frame().maxY(), pop->lbPercent()->frame().origin.y);
    EXPECT_LT(pop->progressView()->frame().maxY(), pop->btnPlay()->frame().origin.y);
    EXPECT_EQ(pop->btnPlay()->currentTitle(), "暂停");
    EXPECT_EQ(pop->btnStop()->currentTitle(), "取消");
    EXPECT_EQ(pop->btnPlay()->titleLabel()->font().pointSize(), 15);
}

TEST_F(PopDownloadProgressViewTest, ProgressShowsCeilingMegabytesAndTheUnpackingStateFromARatioOfOne) {
    struct Case {
        std::int32_t received;
        std::int32_t total;
        const char* text;  // nullptr: the unpacking state
        float bar;
    };
    // Amounts are rounded up: a single byte shows as 1M, and one byte more than 1024 * 1024 as 2M.
    // A total of 0 gives 0M / 0M and an empty bar even when a byte has arrived. A ratio above 1,
    // here 1.2, unpacks just like exactly 1.
    for (const auto& [received, total, text, bar] :
         {Case{0, 0, "0M / 0M", 0}, Case{1, 0, "0M / 0M", 0}, Case{1, 5000000, "1M / 5M", 0.0000002f},
          Case{1048577, 5000000, "2M / 5M", 0.2097154f}, Case{5000000, 5000000, nullptr, 1},
          Case{6000000, 5000000, nullptr, 1.2f}}) {
        SCOPED_TRACE(std::to_string(received) + " of " + std::to_string(total));
        // Without a fresh pop-up the last case would begin in the unpacking state left by the one
        // before it.
        showPop();
        pop->setProgressWithCurrentByte_withTotalByte(received, total);
        driver.settle();
        if (text) {
            EXPECT_EQ(pop->lbPercent()->text(), text);
            EXPECT_NEAR(pop->progressView()->progress(), bar, 1e-6);
            EXPECT_FALSE(driver.exists("解压中"));
        } else {
            EXPECT_TRUE(unpacking());
            EXPECT_FALSE(driver.exists("暂停"));
            EXPECT_FALSE(driver.exists("取消"));
            EXPECT_EQ(driver.findAllByKind("ActivityIndicator").size(), 1u);
            // Full progress may be reported more than once; the repeat must not add a second
            // indicator or label.
            pop->setProgressWithCurrentByte_withTotalByte(total, total);
            EXPECT_EQ(driver.findAllByKind("ActivityIndicator").size(), 1u);
            EXPECT_EQ(driver.findAll("解压中").size(), 1u);
        }
    }
}

TEST_F(PopDownloadProgressViewTest, ThePlayButtonTogglesPauseAndRestartAndCancelOnlyAsks) {
    driver.tap("暂停");
    EXPECT_EQ(pop->btnPlay()->currentTitle(), "继续");
    driver.tap("继续");
    EXPECT_EQ(pop->btnPlay()->currentTitle(), "暂停");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"pause", "restart"}));

    // Setting the state from code changes the button but does not call the delegate, so the count
    // stays at 2. The next tap then counts as a restart.
    pop->setBtnStartSelected(true);
    EXPECT_EQ(delegate->calls.size(), 2u);
    driver.tap("继续");
    EXPECT_EQ(delegate->calls.back(), "restart");

    const auto before = driver.snapshot();
    driver.tap("取消");
    EXPECT_EQ(delegate->calls.back(), "cancel");
    // Cancelling only informs the delegate. The pop-up neither closes nor changes by itself.
    EXPECT_EQ(driver.snapshot(), before);
}

TEST_F(PopDownloadProgressViewTest, NothingBehindThePopUpCanBeTapped) {
    int taps = 0;
    auto behind = ui::Button::create({0, 0, 100, 40});
    behind->setTitle_forState("后面", ui::ControlStateNormal);
    behind->addTarget(host, ui::TouchUpInside, [&taps](ui::Control&) { ++taps; });
    host->view()->insertSubview_atIndex(behind, 0);
    driver.settle();
    // The point lies inside the 100 by 40 button but left of the box, which starts at 125, so it
    // is the area around the box that has to stop the tap.
    driver.tapAt(host->view(), {50, 20});
    EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace parlivo
