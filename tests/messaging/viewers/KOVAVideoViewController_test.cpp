// The video message screen: a file on the device plays at once; one that is not is downloaded
// under the HUD first. Taps pause and play, and the bars show whenever the film is not playing.
#include "messaging/viewers/KOVAVideoViewController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/replies/ReceivedFileReplies.h"
#include "messaging/navigation/KOVANavigationHandler.h"
#include "platform/core/FileIo.h"
#include "platform/core/Sandbox.h"
#include "platform/im/ImMessageObject.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Application.h"
#include "platform/widgets/ActivityHud.h"
#include "platform/widgets/Hud.h"
#include "tests/support/messaging/MessagingScreenTest.h"

namespace parlivo {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReceivedFileReplies::Serving;
namespace receivedFiles = testing::ReceivedFileReplies;

// Both this route and localPath end in clip.mp4, the name the cancel test looks for in the
// resource service's log.
constexpr const char* kReceivedVideoRoute = "/im/received/clip.mp4";

class KOVAVideoViewControllerTest : public testing::MessagingScreenTest {
  protected:
    void SetUp() override {
        MessagingScreenTest::SetUp();
        // The player's log is static and so outlives each test. Tests compare it whole or expect
        // it empty, so calls left by an earlier test would break them.
        VideoPlayer::callLog().clear();
        // Only the path is made here. The file exists once keepOnDevice writes it or a download
        // completes.
        localPath = Sandbox::current().documentsPath() + "/received/clip.mp4";
        // A plain root screen sits under the video, so leaving has somewhere to go back to and one
        // controller remains on the stack.
        navigation = showInNavigation(std::make_shared<ui::ViewController>());
    }
    // The screens go with the window, while the messaging client they cancel with still lives.
    void TearDown() override {
        navigation.reset();
        MessagingScreenTest::TearDown();
    }

    // The failed download test calls this once per pass for the same route, so the later reply has
    // to take the place of the earlier one.
    void serve(Serving serving) {
        files.on("GET", kReceivedVideoRoute, receivedFiles::served(receivedFiles::videoBytes(), serving));
    }
    // Writes the same bytes the server would send, so a video already on the device and a
    // downloaded one differ only in how they got there. The folder is created before the file goes
    // into it.
    void keepOnDevice() const {
        std::filesystem::create_directories(std::filesystem::path(localPath).parent_path());
        fileio::writeFileAtomically(localPath, receivedFiles::videoBytes(), 0600);
    }
    // Pushed as the chat screen pushes it.
    std::shared_ptr<KOVAVideoViewController> open() {
        // The object carries both an address and a local path in every test. Whether it plays at
        // once or downloads therefore depends on the file being there, not on how the object was
        // built.
        auto screen = KOVAVideoViewController::initWithVideoObject(
            receivedFiles::video(files.url(kReceivedVideoRoute), localPath));
        navigation->pushViewController_animated(screen, true);
        driver.settleMidFlight();
        return screen;
    }
    void tapThePicture(const std::shared_ptr<KOVAVideoViewController>& screen) {
        driver.fingerTap(screen->view());
    }
    // The status bar goes with the navigation bar.
    bool barsHidden() const {
        // Returns the navigation bar's state and checks the status bar against it on the way. A
        // mismatch is reported in the calling test without stopping it.
        const bool hidden = navigation->isNavigationBarHidden();
        EXPECT_EQ(ui::Application::sharedApplication().isStatusBarHidden(), hidden);
        return hidden;
    }
    std::vector<std::string> resourceCalls() const { return device->resourceService()->callLog().calls(); }

    std::string localPath;
    std::shared_ptr<BaseNavigationController> navigation;
};

TEST_F(KOVAVideoViewControllerTest, AVideoOnTheDevicePlaysAtOnceUnderHiddenBarsWithoutADownloadOrAHud) {
    keepOnDevice();
    const auto screen = open();

    EXPECT_EQ(screen->title(), "视频短片");
    // The whole log is compared, so a second player, a repeated play or play before creation would
    // fail here.
    EXPECT_EQ(VideoPlayer::callLog().calls(),
              (std::vector<std::string>{"VideoPlayer.playerWithURL(file://" + localPath + ")",
                                        "VideoPlayer.play(file://" + localPath + ")"}));
    EXPECT_TRUE(screen->moviePlayer()->isPlaying());
    EXPECT_TRUE(barsHidden());
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_THAT(resourceCalls(), Not(Contains(HasSubstr("download"))));
}

TEST_F(KOVAVideoViewControllerTest, AVideoNotOnTheDeviceDownloadsWithItsProgressInTheHudThenPlays) {
    testing::ReplyGate gate;
    const std::string bytes = receivedFiles::videoBytes();
    // A quarter of the body goes out and the rest waits for gate.open(). That pins the progress
    // between 0 and 1 long enough to be looked at.
    files.on("GET", kReceivedVideoRoute,
             gate.holdBodyAfter(receivedFiles::served(bytes, Serving::Whole), bytes.size() / 4));
    const auto screen = open();

    // The order inside the condition matters: the Hud is looked up only once ActivityHud reports
    // itself visible, so progress() is not asked of one that is not up yet.
    ASSERT_TRUE(
        eventually([&] { return ActivityHud::isVisible() && driver.findByKind<Hud>()->progress() > 0; }));
    EXPECT_LT(driver.findByKind<Hud>()->progress(), 1.0F);
    EXPECT_EQ(screen->moviePlayer(), nullptr) << "nothing plays before the file is whole";

    // The gate has to open before the wait for idle, because the held reply keeps the download
    // unfinished.
    gate.open();
    testing::waitForIdle();
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_EQ(fileio::readFile(localPath), bytes);
    ASSERT_NE(screen->moviePlayer(), nullptr);
    EXPECT_TRUE(screen->moviePlayer()->isPlaying());
    EXPECT_EQ(screen->moviePlayer()->url(), "file://" + localPath);
    EXPECT_TRUE(barsHidden());
}

TEST_F(KOVAVideoViewControllerTest, AFailedDownloadToastsAndLeavesNeitherPlayerNorFile) {
    // Both passes share one route and one local path. A partial file left by the first would be
    // found on the device by the second, so the check that no file exists also protects the next
    // pass.
    for (const Serving serving : {Serving::Refused, Serving::CutOff}) {
        SCOPED_TRACE(serving == Serving::Refused ? "refused" : "cut off");
        serve(serving);
        const auto screen = open();
        testing::waitForIdle();

        EXPECT_THAT(driver.snapshot(), testing::ShowsText("下载失败，请检查网络"));
        EXPECT_FALSE(ActivityHud::isVisible());
        EXPECT_EQ(screen->moviePlayer(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(localPath));
        EXPECT_FALSE(barsHidden());
        // Going back to the root and letting 2.1 seconds pass clears the first pass's screen and
        // toast. Otherwise the second pass could find the old toast and succeed without showing
        // its own.
        navigation->popViewControllerAnimated(false);
        driver.advanceClock(2.1);
    }
}

TEST_F(KOVAVideoViewControllerTest, LeavingDuringTheDownloadCancelsItAndNothingPlaysLater) {
    testing::ReplyGate gate;
    const std::string bytes = receivedFiles::videoBytes();
    files.on("GET", kReceivedVideoRoute,
             gate.holdBodyAfter(receivedFiles::served(bytes, Serving::Whole), 1000));
    // Held weakly so the test does not keep the screen alive. Once the back tap has popped it,
    // expired() proves that neither the stack nor the pending download still owns it.
    std::weak_ptr<KOVAVideoViewController> screen = open();
    ASSERT_TRUE(
        eventually([&] { return ActivityHud::isVisible() && driver.findByKind<Hud>()->progress() > 0; }));

    driver.tapId("back");
    EXPECT_TRUE(screen.expired());
    EXPECT_FALSE(ActivityHud::isVisible());
    EXPECT_THAT(resourceCalls(), Contains("ImResourceService.cancelTask(clip.mp4)"));

    // The rest of the body is released only after the screen has gone. A cancel that merely hid
    // the HUD would now write the file, start a player or show the failure toast.
    gate.open();
    testing::waitForIdle();
    EXPECT_FALSE(std::filesystem::exists(localPath));
    EXPECT_TRUE(VideoPlayer::callLog().calls().empty());
    EXPECT_THAT(driver.snapshot(), Not(testing::ShowsText("下载失败，请检查网络")));
}

TEST_F(KOVAVideoViewControllerTest, TapsPauseAndPlayAndTheBarsShowWheneverTheFilmIsNotPlaying) {
    keepOnDevice();
    // The handler becomes the delegate before the screen is pushed, so it is in place for the
    // whole life of the video screen.
    const auto handler = KOVANavigationHandler::initWithNavigationController(navigation);
    navigation->setDelegate(handler);
    const auto screen = open();
    // The same player is used through all the steps: pausing, interruption and the film's end are
    // followed by play on it, not by a new player.
    const auto player = screen->moviePlayer();
    struct Step {
        const char* name;
        std::function<void()> act;
        VideoPlaybackState state;
        bool barsHidden;
    };
    // The order is part of the test, since each step starts from the state the previous one left.
    // A tap pauses only a playing film; from Paused, Interrupted or Stopped it plays, which hides
    // the bars again.
    const std::vector<Step> steps{
        {"a tap on a playing film", [&] { tapThePicture(screen); }, VideoPlaybackState::Paused, false},
        {"a tap on a paused film", [&] { tapThePicture(screen); }, VideoPlaybackState::Playing, true},
        {"an interruption", [&] { player->interrupt(); }, VideoPlaybackState::Interrupted, false},
        {"a tap on an interrupted film", [&] { tapThePicture(screen); }, VideoPlaybackState::Playing, true},
        {"the film's end", [&] { player->playToEnd(); }, VideoPlaybackState::Stopped, false},
        {"a tap on a stopped film", [&] { tapThePicture(screen); }, VideoPlaybackState::Playing, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        driver.settle();
        EXPECT_EQ(player->playbackState(), step.state);
        EXPECT_EQ(barsHidden(), step.barsHidden);
        EXPECT_EQ(handler->recognizer()->isEnabled(), !step.barsHidden)
            << "the edge pan is off while the bars are";
    }
    // Neither an interruption nor the film's end counts as a playback error, so no failure toast
    // may have appeared.
    EXPECT_THAT(driver.snapshot(), Not(testing::ShowsTextContaining("播放失败")));
}

TEST_F(KOVAVideoViewControllerTest, APlaybackErrorShowsTheBarsAndToastsItsDescription) {
    keepOnDevice();
    const auto screen = open();
    // Without this the later check for visible bars could pass on bars that were never hidden.
    ASSERT_TRUE(barsHidden());

    screen->moviePlayer()->failPlayback("无法解码");
    driver.settle();

    EXPECT_FALSE(barsHidden());
    EXPECT_THAT(driver.snapshot(), testing::ShowsText("播放失败: 无法解码"));
    driver.advanceClock(2.1);
    EXPECT_THAT(driver.snapshot(), Not(testing::ShowsText("播放失败: 无法解码")));
}

TEST_F(KOVAVideoViewControllerTest,
       LeavingWhilePlayingStopsTheFilmAndGivesTheScreenBelowItsBarsWhateverTheDelegate) {
    keepOnDevice();
    // Both passes push onto the same stack, so the pop in the first must leave only the root for
    // the second to start from. The plain pass sets a null delegate, which shows that restoring
    // the bars does not depend on the handler.
    for (const bool handled : {false, true}) {
        SCOPED_TRACE(handled ? "a stack with the transitions' handler" : "a plain stack");
        const auto handler =
            handled ? KOVANavigationHandler::initWithNavigationController(navigation) : nullptr;
        navigation->setDelegate(handler);
        // This reference keeps the screen alive after the pop, so its player can still be asked
        // for its state.
        const auto screen = open();
        ASSERT_TRUE(barsHidden());

        navigation->popViewControllerAnimated(true);
        driver.settle();

        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_FALSE(barsHidden());
        EXPECT_EQ(screen->moviePlayer()->playbackState(), VideoPlaybackState::Stopped);
        if (handler) {
            // The edge pan is off while the bars are hidden, so leaving has to switch it on again
            // for the screens below.
            EXPECT_TRUE(handler->recognizer()->isEnabled());
        }
    }
}

}  // namespace
}  // namespace parlivo
