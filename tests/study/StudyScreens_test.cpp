// The screens that a page menu's items open over the study screen: the video, the teaching
// guide and voice evaluation in its drawer.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fixtures/TinyMedia.h"
#include "foundation/store/DirectoryUtil.h"
#include "foundation/views/UIColorHex.h"
#include "platform/core/Descriptor.h"
#include "platform/core/Sandbox.h"
#include "platform/core/TextOccurrences.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/VideoPlayer.h"
#include "platform/media/VideoPlayerScreen.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/speech/SpeechEngine.h"
#include "platform/speech/SpeechEvaluator.h"
#include "platform/widgets/SideDrawer.h"
#include "platform/widgets/Toast.h"
#include "study/BookStudyNotifications.h"
#include "study/TeachGuideViewController.h"
#include "study/VideoPlayerViewController.h"
#include "tests/study/StudyPageEventsTest.h"
#include "tests/support/HelperFolder.h"
#include "tests/support/LoggedLines.h"
#include "voice/ModelScore.h"
#include "voice/SelectRoleViewController.h"
#include "voice/VoiceEvalViewController.h"
#include "voice/VoiceSettingsViewController.h"
#include "voice/cells/VoiceCell.h"
#include "voice/data/VoiceParser.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;
using testing::Menu;

class StudyScreensTest : public testing::StudyPageEventsTest {
  protected:
    void SetUp() override {
        StudyPageEventsTest::SetUp();
        VideoPlayer::callLog().clear();
        VideoPlayerScreen::callLog().clear();
        SideDrawer::callLog().clear();
    }

    // Page 2 with one menu; opens the book there.
    void openWithMenu(Menu menu) {
        BookPackageBuilder book("S1");
        book.grade("jh").covers(1).contentPages(3);
        book.module("MODULE 1", 1, 3);
        book.page(2).menu(std::move(menu));
        book.write();
        openAtPageTwo("S1", "点读模式");
    }
    void choose(const std::string& entry) {
        driver.tap(pages()->getDisplayCenterView()->menuLayer()->arrCtrlsSource().at(0));
        driver.tap(entry);
    }
    std::shared_ptr<ui::ViewController> presented() const { return navigation->presentedViewController(); }
};

TEST_F(StudyScreensTest, TheVideoIsPresentedAnimatedStartedAfterwardsAndCountsVideoTimeWhileOnShow) {
    openWithMenu(Menu("m1", 900, 80).animation("v1.swf"));
    choose("看动画");
    const auto video = presentedScreen<VideoPlayerViewController>(navigation);
    ASSERT_TRUE(video);
    const std::string copy = DirectoryUtil::tmpPath() + "/playVideo.mov";
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(video->player()->isPlaying());
    EXPECT_EQ(CallLog::merged({&VideoPlayer::callLog(), &VideoPlayerScreen::callLog()}),
              (std::vector<std::string>{"VideoPlayer.playerWithURL(file://" + copy + ")",
                                        "VideoPlayerScreen.setPlayer(file://" + copy + ")",
                                        "VideoPlayerScreen.viewDidAppear(animated)",
                                        "VideoPlayer.play(file://" + copy + ")"}));
    clock().advance(30);
    driver.tap("完成");
    EXPECT_FALSE(presented());
    EXPECT_FALSE(video->player()->isPlaying());
    clock().advance(10);
    EXPECT_EQ(recordedSeconds(LearningRecordTypeVideo), 30);
}

TEST_F(StudyScreensTest, AMissingVideoOpensNothing) {
    openWithMenu(Menu("m1", 900, 80).item("PlayFlash", "none.swf", "播放动画"));
    choose("看动画");
    EXPECT_FALSE(presented());
    EXPECT_TRUE(VideoPlayer::callLog().calls().empty());
}

TEST_F(StudyScreensTest, TheGuideIsPushedTitledAndAGuideThatCannotBeShownOpensNothingButALogLine) {
    struct Case {
        const char* name;
        Menu menu;
        const char* refusal;  // null: the guide is pushed
    };
    const std::vector<Case> cases{
        {"a readable guide", Menu("m1", 900, 80).guide("g.pdf", testing::tinyPdf(2)), nullptr},
        {"encrypted", Menu("m1", 900, 80).guide("g.pdf", testing::encryptedPdf()),
         PdfDocument::kNeedsPassword},
        {"truncated", Menu("m1", 900, 80).guide("g.pdf", testing::truncatedPdf()), PdfDocument::kDamaged},
        {"not a PDF", Menu("m1", 900, 80).guide("g.pdf", testing::tinyMp4()), PdfDocument::kNotAPdf},
        {"missing", Menu("m1", 900, 80).item("PlayFlash", "none.pdf", "导教"), PdfDocument::kUnreadable},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        openWithMenu(test.menu);
        const testing::LoggedLines logged;
        choose("导教");
        testing::waitForIdle();
        const auto guide = topScreen<TeachGuideViewController>(navigation);
        EXPECT_EQ(guide == nullptr, test.refusal != nullptr);
        EXPECT_TRUE(driver.findAllByKind<Toast>().empty());
        if (guide) {
            EXPECT_EQ(logged.text(), "");
            EXPECT_EQ(guide->title(), "导教");
            EXPECT_TRUE(driver.exists("1 / 2"));
            // Below the bar: the view starts at its bottom edge.
            EXPECT_EQ(guide->view()->frame().origin.y, 64);
            navigation->popViewControllerAnimated(false);
            driver.settleMidFlight();
        } else {
            EXPECT_EQ(navigation->topViewController(), screen);
            // One warning with the reason (the reader may add its library's detail at info level).
            const std::string lines = logged.text();
            const auto split = text::componentsSeparatedByString(lines, "\n");
            EXPECT_EQ(std::count_if(split.begin(), split.end(),
                                    [](const std::string& line) { return line.rfind("warning ", 0) == 0; }),
                      1)
                << lines;
            EXPECT_NE(lines.find(std::string("warning the teaching guide")), std::string::npos) << lines;
            EXPECT_NE(lines.find(test.refusal), std::string::npos) << lines;
        }
        leave();
    }
}

// A large guide takes its reader a while: the screen answers meanwhile. The guide shows once
// counted, on a screen still there; one the user has left with the back button gets nothing.
// (The reader here counts once the test lets it.)
TEST_F(StudyScreensTest, TheScreenAnswersWhileTheGuideIsCounted) {
    const std::string gate = home() + "/gate";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    // Read and write: opening it never waits, and a line written waits there for the reader.
    const Descriptor letCount(open(gate.c_str(), O_RDWR | O_CLOEXEC));
    const testing::FakeHelper reader(home() + "/helpers", "parlivo_pdf_pages",
                                     "read line < '" + gate + "'\nprintf '2\\t\\t\\n'\n");
    openWithMenu(Menu("m1", 900, 80).guide("g.pdf", testing::tinyPdf(2)));
    const testing::LoggedLines logged;
    choose("导教");
    driver.settleMidFlight();
    EXPECT_EQ(navigation->topViewController(), screen);
    ASSERT_EQ(write(letCount.get(), "\n", 1), 1);
    testing::waitForIdle();
    ASSERT_TRUE(topScreen<TeachGuideViewController>(navigation));
    EXPECT_TRUE(driver.exists("1 / 2"));
    navigation->popViewControllerAnimated(false);
    driver.settleMidFlight();

    choose("导教");
    driver.tapId("back");
    driver.settleMidFlight();
    EXPECT_NE(navigation->topViewController(), screen);
    ASSERT_EQ(write(letCount.get(), "\n", 1), 1);
    testing::waitForIdle();
    EXPECT_FALSE(topScreen<TeachGuideViewController>(navigation));
    EXPECT_EQ(logged.text(), "");
}

// Without its PDF reader the application cannot open any guide: the user is told to install
// it again, and the log says so.
TEST_F(StudyScreensTest, WithoutItsPdfReaderTheUserIsToldTheApplicationIsIncomplete) {
    const testing::FakeHelper other(home() + "/helpers", "parlivo_other_helper", "");
    openWithMenu(Menu("m1", 900, 80).guide("g.pdf", testing::tinyPdf(2)));
    const testing::LoggedLines logged;
    choose("导教");
    testing::waitForIdle();
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_TRUE(driver.exists(PdfDocument::kIncomplete));
    EXPECT_THAT(logged.text(), ::testing::HasSubstr("the application is incomplete, reinstall it"));
}

TEST_F(StudyScreensTest, VoiceEvaluationOpensInADrawerWithACopyOfTheItem) {
    openWithMenu(
        Menu("m1", 900, 80).voice("RolePlay", "对话", "v/voice.xml").voice("Read", "自读", "v/voice.xml"));
    struct Case {
        const char* entry;
        const char* appearance;  // the dialogue mode opens without animation
    };
    for (const auto& [entry, appearance] : {Case{"对话", "unanimated"}, Case{"自读", "animated"}}) {
        SCOPED_TRACE(entry);
        SideDrawer::callLog().clear();
        choose(entry);
        const auto drawer = presentedScreen<SideDrawer>(navigation);
        ASSERT_TRUE(drawer);
        ASSERT_FALSE(SideDrawer::callLog().calls().empty());
        EXPECT_EQ(SideDrawer::callLog().calls().front(),
                  std::string("SideDrawer.viewWillAppear(") + appearance + ")");
        // The dialogue asks for the role first, over the drawer; confirming shows the drawer.
        if (drawer->presentedViewController()) {
            EXPECT_EQ(std::string(entry), "对话");
            presentedScreen<SelectRoleViewController>(drawer)->selectCompleted();
            driver.settle();
        }
        EXPECT_EQ(SideDrawer::callLog().calls().back().rfind("SideDrawer.viewDidAppear(", 0), 0U);
        EXPECT_EQ(drawer->maximumRightDrawerWidth(), 768 - 120);
        EXPECT_EQ(drawer->openDrawerGestureModeMask(), 30u);
        EXPECT_EQ(drawer->closeDrawerGestureModeMask(), 254u);
        EXPECT_EQ(drawer->view()->backgroundColor(), UIColorHex::colorMainBg());
        const auto centre =
            std::dynamic_pointer_cast<ui::NavigationController>(drawer->centerViewController());
        const auto evaluation = topScreen<VoiceEvalViewController>(centre);
        ASSERT_TRUE(evaluation);
        EXPECT_EQ(evaluation->title(), entry);
        // A copy: a later change to the page's item leaves the screen's alone.
        const auto& items = pages()->getDisplayCenterView()->menuLayer()->arrResourceMenus()->at(0)->item;
        const auto& chosen = std::string(entry) == "对话" ? items.at(0) : items.at(1);
        EXPECT_EQ(evaluation->action().file, chosen->file);
        chosen->file = "changed";
        EXPECT_NE(evaluation->action().file, "changed");

        // The settings open by a swipe or the bar button and close by a swipe.
        EXPECT_FALSE(driver.exists("设置"));
        driver.swipe(evaluation->view(), ui::SwipeGestureRecognizer::Left);
        ASSERT_TRUE(drawer->isRightDrawerOpen());
        EXPECT_TRUE(driver.exists("设置"));
        EXPECT_EQ(drawer->rightDrawerViewController()->view()->frame(), (ui::Rect{120, 0, 648, 1024}));
        driver.swipe(driver.find("设置"), ui::SwipeGestureRecognizer::Right);
        EXPECT_FALSE(drawer->isRightDrawerOpen());
        evaluation->toggleRightSide();
        EXPECT_TRUE(drawer->isRightDrawerOpen());

        clock().advance(15);
        evaluation->backAction();
        driver.settleMidFlight();
        EXPECT_FALSE(presented());
    }
    EXPECT_EQ(recordedSeconds(LearningRecordTypeVoiceEvaluation), 30);
}

}  // namespace
}  // namespace parlivo

namespace parlivo {
namespace {

// The audio bar and the video are made in a task queued on the main loop: when the screen has
// been left before the task runs, nothing plays behind the screen the user went back to.
TEST_F(StudyScreensTest, AMenuItemChosenJustBeforeLeavingPlaysNothing) {
    openWithMenu(Menu("m1", 900, 80).audio("播放录音", "a.mp3").animation("v1.swf"));
    const auto& items = pages()->getDisplayCenterView()->menuLayer()->arrResourceMenus()->at(0)->item;
    auto& center = NotificationCenter::defaultCenter();
    AudioPlayer::callLog().clear();
    center.post(kNotifPlayAudio, *items.at(0)->filePath);
    center.post(kNotifPlayVideo, *items.at(1)->filePath);
    leave();
    EXPECT_TRUE(AudioPlayer::callLog().calls().empty());
    EXPECT_TRUE(VideoPlayer::callLog().calls().empty());
    EXPECT_FALSE(presented());
}

}  // namespace
}  // namespace parlivo

namespace parlivo {
namespace {

class StudyVoiceTest : public testing::StudyPageEventsTest {
  protected:
    void SetUp() override {
        StudyPageEventsTest::SetUp();
        // Where the evaluator records, as the application's start-up sets it.
        SpeechEngine::shared().setLogFolder(Sandbox::current().cachesPath());
    }
};

// From a page menu to a kept best score and back, with the time counted as voice evaluation.
TEST_F(StudyVoiceTest, AReadingFromThePageMenuIsScoredKeptAndTimed) {
    testing::BookPackageBuilder book("S1");
    book.grade("jh").covers(1).contentPages(3);
    book.module("MODULE 1", 1, 3).unit("Unit 1", 1, 3);
    book.page(2).menu(testing::Menu("m1", 900, 80)
                          .voice("Read", "自读", "v/voice.xml",
                                 testing::VoiceData().role("Li Ming").sentence(0, "Good morning.")));
    book.write();
    openAtPageTwo("S1", "点读模式");
    driver.tap(pages()->getDisplayCenterView()->menuLayer()->arrCtrlsSource().at(0));
    driver.tap("自读");
    const auto drawer = presentedScreen<SideDrawer>(navigation);
    ASSERT_TRUE(drawer);

    driver.tap("Good morning.");
    SpeechEvaluator::sharedInstance().scriptNextEvaluation(
        {{20, 20, 20},
         std::nullopt,
         "<xml_result><read_sentence><rec_paper><read_chapter total_score=\"4.25\" "
         "is_rejected=\"false\"><sentence>"
         "<word content=\"good\" total_score=\"4.5\"/><word content=\"morning\" total_score=\"3.9\"/>"
         "</sentence></read_chapter></rec_paper></read_sentence></xml_result>"});
    driver.tap(driver.findAllByKind<VoiceCell>().front()->voiceBtn());
    driver.advanceClock(8);  // the reading, the evaluator's wait for quiet and the result
    EXPECT_NE(driver.snapshot().find("\"85分\""), std::string::npos) << driver.snapshot();
    const auto kept = ModelScore::all();
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept.front()->bestScore(), 85);
    const auto best = VoiceParser::bestScoreFilePathWithAction_row(
        topScreen<VoiceEvalViewController>(
            std::dynamic_pointer_cast<ui::NavigationController>(drawer->centerViewController()))
            ->action(),
        0);
    EXPECT_NE(best.find("/yypc/"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(best));

    clock().advance(32);  // with the 8 s of reading, 40 s on the screen
    topScreen<VoiceEvalViewController>(
        std::dynamic_pointer_cast<ui::NavigationController>(drawer->centerViewController()))
        ->backAction();
    driver.settleMidFlight();
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(recordedSeconds(LearningRecordTypeVoiceEvaluation), 40);
}

}  // namespace
}  // namespace parlivo
