// The sounds that taps on a page play: click-read sentences and word recordings on the shared
// player, each from a copy in the temporary folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "foundation/store/DirectoryUtil.h"
#include "platform/core/FileIo.h"
#include "platform/media/AudioPlayer.h"
#include "study/AudioPlayerView.h"
#include "study/BookStudyNotifications.h"
#include "study/PlayerUtil.h"
#include "tests/study/StudyPageEventsTest.h"

namespace parlivo {
namespace {

using testing::BookPackageBuilder;
using testing::Menu;
using testing::WordEntry;

// Plays the sounds of one prepared page through taps and posted notifications, then reads the
// result from the players' state, the view tree and the call log. Sentences and word recordings
// share the single player of PlayerUtil, while menu audio gets an AudioPlayerView with a player of
// its own. The shared player outlives a test, so each test starts by stopping it. The helpers that
// tap look up layers of the displayed page, so openListening has to run before them.
class StudySoundsTest : public testing::StudyPageEventsTest {
  protected:
    void SetUp() override {
        StudyPageEventsTest::SetUp();
        // Stopping comes before clearing the log, because stopping a player left by an earlier
        // test is itself a logged call and would spoil the exact list of calls compared below.
        PlayerUtil::sharedPlayer()->stop();
        AudioPlayer::callLog().clear();
    }

    // Page 2 with two click-read sentences, a word with a recording and a menu audio item.
    void openListening() {
        BookPackageBuilder book("L1");
        book.grade("jh").covers(1).contentPages(3);
        book.module("MODULE 1", 1, 3);
        book.page(2)
            .clickRead("c1", {80, 120, 400, 60}, "one")
            .clickRead("c2", {80, 320, 400, 60}, "two")
            .menu(Menu("m1", 900, 80).audio("播放录音", "a.mp3"))
            .word(
                WordEntry("cat").at({100, 600, 90, 40}).pronunciation("us/cat.mp3").sense("n.", "an animal"));
        book.write();
        openAtPageTwo("L1", "点读模式");
    }
    // The index counts the controls of the listen layer, so 0 and 1 are the two sentences of
    // openListening. An index past the end throws instead of tapping nothing.
    void tapSentence(std::size_t index) {
        driver.tap(pages()->getDisplayCenterView()->listenLayer()->arrCtrlsSource().at(index));
    }
    // Both sentences are copied to this same path, so the log cannot tell them apart by name. Only
    // the order of the calls shows which one is meant.
    static std::string copy() { return DirectoryUtil::tmpPath() + "/playWordListen.mp3"; }
    // The first tap opens the menu and the second picks its entry. The entry is found by the text
    // on show, which differs from the name the item was built with.
    void tapMenuAudio() {
        driver.tap(pages()->getDisplayCenterView()->menuLayer()->arrCtrlsSource().at(0));
        driver.tap("听录音");
    }
    std::vector<std::shared_ptr<ui::View>> bars() const { return driver.findAllByKind("AudioPlayerView"); }
    std::shared_ptr<AudioPlayerView> bar() const { return driver.findByKind<AudioPlayerView>(); }
    // Plays a WAV file of `seconds` in the bar.
    void playInBar(int seconds) {
        const std::string path = DirectoryUtil::tmpPath() + "/long.wav";
        fileio::writeFileAtomically(path, wav(seconds), 0644);
        NotificationCenter::defaultCenter().post(kNotifPlayAudio, path);
        // The bar is made in a task queued on the main loop, so it exists only once the loop has
        // settled.
        driver.settle();
    }
    // Silence at 1000 bytes a second.
    static std::string wav(int seconds) {
        // WAV sizes and rates are stored lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00.
        const auto le32 = [](std::uint32_t value) {
            std::string result;
            for (int shift = 0; shift < 32; shift += 8) {
                result += static_cast<char>((value >> shift) & 0xFF);
            }
            return result;
        };
        const std::uint32_t size = static_cast<std::uint32_t>(seconds) * 1000;
        // The first size counts what follows it, 36 header bytes plus the samples, so 60 seconds
        // give 60036. A rate of 500 samples of two bytes makes the 1000 bytes a second. The
        // strings with zero bytes need their explicit length 4, as they would otherwise end at the
        // first zero.
        return "RIFF" + le32(36 + size) + "WAVEfmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) +
               le32(500) + le32(1000) + std::string("\x02\x00\x10\x00", 4) + "data" + le32(size) +
               std::string(size, '\0');
    }
    static bool playing() {
        const auto& player = PlayerUtil::sharedPlayer()->avPlayer();
        // The shared player holds no player after a stop or a failed load, so null counts as
        // silence.
        return player && player->isPlaying();
    }
};

TEST_F(StudySoundsTest, ASentencePlaysACopyAndTheNextOneStopsIt) {
    openListening();
    tapSentence(0);
    ASSERT_TRUE(playing());
    EXPECT_TRUE(std::filesystem::exists(copy()));
    // Holding the first player lets the test still question it after the shared player has moved
    // on to another.
    const auto first = PlayerUtil::sharedPlayer()->avPlayer();
    tapSentence(1);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(playing());
    EXPECT_EQ(AudioPlayer::callLog().calls(),
              (std::vector<std::string>{
                  "AudioPlayer.initWithContentsOfURL(" + copy() + ")", "AudioPlayer.setNumberOfLoops(0)",
                  "AudioPlayer.prepareToPlay(" + copy() + ")", "AudioPlayer.play(" + copy() + ")",
                  "AudioPlayer.stop(" + copy() + ")", "AudioPlayer.initWithContentsOfURL(" + copy() + ")",
                  "AudioPlayer.setNumberOfLoops(0)", "AudioPlayer.prepareToPlay(" + copy() + ")",
                  "AudioPlayer.play(" + copy() + ")"}));
}

TEST_F(StudySoundsTest, TheWordCardsButtonPlaysTheRecordingAndKeepsTheCard) {
    openListening();
    driver.tap("重点词汇");
    driver.tap(pages()->getDisplayCenterView()->wordLayer()->arrCtrlsSource().at(0));
    ASSERT_TRUE(wordCard());
    wordCard()->btnVoiceAction();
    EXPECT_TRUE(playing());
    EXPECT_TRUE(wordCard());
}

TEST_F(StudySoundsTest, AModeChangeAPopUpAndLeavingStopTheSound) {
    openListening();
    // An empty node is enough here, since only the end of the sound is checked and not what a card
    // shows.
    const auto node = std::make_shared<ModelWordNode>();
    struct Case {
        const char* name;
        std::function<void()> action;
    };
    // Leaving must stay last, because each round begins with taps on the study screen.
    for (const auto& [name, action] : std::vector<Case>{
             {"mode change", [&] { driver.tap("辅助翻译"); }},
             {"word card", [&] { NotificationCenter::defaultCenter().post(kNotifPlayWord, node); }},
             {"leaving", [&] { leave(); }},
         }) {
        SCOPED_TRACE(name);
        // The first round ends in another mode, so each round returns to the click-read mode
        // before it taps a sentence.
        driver.tap("点读模式");
        tapSentence(0);
        ASSERT_TRUE(playing());
        action();
        EXPECT_FALSE(playing());
    }
}

TEST_F(StudySoundsTest, AMissingRecordingPlaysNothing) {
    openListening();
    NotificationCenter::defaultCenter().post(kNotifPlayListenword, std::string("/nowhere/none.mp3"));
    EXPECT_FALSE(PlayerUtil::sharedPlayer()->avPlayer());
    // An empty log shows that the file was not even loaded, which the missing player alone would
    // not prove.
    EXPECT_TRUE(AudioPlayer::callLog().calls().empty());
}

TEST_F(StudySoundsTest, TheSharedPlayerReplaysAFinishedSoundButNothingAfterStop) {
    const std::string path = DirectoryUtil::tmpPath() + "/short.mp3";
    const Data mp3 = testing::silentMp3(40);  // about a second
    fileio::writeFileAtomically(path, std::string(mp3.begin(), mp3.end()), 0644);
    const auto player = PlayerUtil::sharedPlayer();
    player->setPlayPath(path);
    EXPECT_FALSE(player->avPlayer()->isPlaying());  // loaded, not started
    player->play();
    // Two seconds outlast the recording of about one, so it ends by itself and not through a stop.
    clock().advance(2);
    driver.settle();
    EXPECT_FALSE(player->avPlayer()->isPlaying());
    // The finished player is kept and rewound, which is why a plain play is enough to hear it
    // again.
    EXPECT_EQ(player->avPlayer()->currentTime(), 0);
    player->play();
    EXPECT_TRUE(player->avPlayer()->isPlaying());
    player->stop();
    // Stop has dropped the player, so play has nothing to start and must not load the former path
    // again.
    player->play();
    EXPECT_FALSE(player->avPlayer());
    player->setPlayPath("/nowhere/none.mp3");
    player->play();
    EXPECT_FALSE(player->avPlayer());
}

TEST(AudioPlayerViewTest, TimesReadAsMinutesOrHours) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const auto& [seconds, text] :
         {Case{0, "0:00"}, Case{9, "0:09"}, Case{59.9, "0:59"}, Case{75, "1:15"}, Case{3599, "59:59"},
          Case{3600, "1:00:00"}, Case{3725, "1:02:05"}}) {
        // The cast drops the fraction, so 59.9 reads 0:59 and not 1:00. Minutes get a leading zero
        // only behind hours: 3725 is 3600 + 2 × 60 + 5 and reads 1:02:05.
        EXPECT_EQ(AudioPlayerView::getTimeDescriptionWithSeconds(static_cast<int>(seconds)), text);
    }
}

TEST_F(StudySoundsTest, MenuAudioPlaysInOneBarThatASentenceRemoves) {
    openListening();
    tapMenuAudio();
    ASSERT_EQ(bars().size(), 1u);
    // The bar takes the lowest 120 points of a view that starts 64 below the top of the screen, so
    // its top is at 840.
    EXPECT_EQ(bar()->frame(), (ui::Rect{0, 1024 - 64 - 120, 768, 120}));
    EXPECT_TRUE(bar()->avPlayer()->isPlaying());
    EXPECT_TRUE(std::filesystem::exists(DirectoryUtil::tmpPath() + "/playVideo.mp3"));
    const auto first = bar();
    playInBar(60);
    EXPECT_EQ(bars().size(), 1u);
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(bar()->lbTotalTime()->text(), "1:00");
    // Two items in one turn still leave one bar.
    const std::string source = DirectoryUtil::tmpPath() + "/long.wav";
    // Both posts come before the loop runs, so neither handler can find a bar already made by the
    // other.
    NotificationCenter::defaultCenter().post(kNotifPlayAudio, source);
    NotificationCenter::defaultCenter().post(kNotifPlayAudio, source);
    driver.settle();
    EXPECT_EQ(bars().size(), 1u);
    tapSentence(0);
    EXPECT_TRUE(bars().empty());
    EXPECT_TRUE(playing());
}

TEST_F(StudySoundsTest, AMissingAudioFileShowsNoBar) {
    openListening();
    NotificationCenter::defaultCenter().post(kNotifPlayAudio, std::string("/nowhere/none.mp3"));
    // Without settling, the check would pass merely because the queued task had not run yet.
    driver.settle();
    EXPECT_TRUE(bars().empty());
}

TEST_F(StudySoundsTest, ADragToTheMiddlePlaysFromThereEvenAfterAPause) {
    openListening();
    playInBar(60);
    const auto shown = bar();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->lbTotalTime()->text(), "1:00");
    EXPECT_FALSE(shown->btnPlay()->isSelected());  // the pause image while playing
    clock().advance(5);
    driver.settle();
    driver.tap(shown->btnPlay());
    EXPECT_TRUE(shown->btnPlay()->isSelected());  // the play image while paused
    EXPECT_FALSE(shown->avPlayer()->isPlaying());
    // The middle of a 60 second sound is 0:30. The tap also has to resume the player, which was
    // paused just above at about 5 seconds.
    driver.tapAt(shown->sliderProgress(), shown->sliderProgress()->bounds().center());
    EXPECT_TRUE(shown->avPlayer()->isPlaying());
    EXPECT_EQ(shown->lbCurrentTime()->text(), "0:30");
    clock().advance(10);
    driver.settle();
    EXPECT_EQ(shown->lbCurrentTime()->text(), "0:40");
    EXPECT_NEAR(shown->sliderProgress()->value(), 40.0 / 60, 1e-3);
    EXPECT_FALSE(shown->btnPlay()->isSelected());
}

TEST_F(StudySoundsTest, TheStopButtonRemovesTheBarWhichThenNeitherTicksNorCountsTime) {
    openListening();
    playInBar(60);
    const auto shown = bar();
    ASSERT_TRUE(shown->isTicking());
    clock().advance(20);
    driver.settle();
    driver.tap(shown->btnStop());
    EXPECT_TRUE(bars().empty());
    EXPECT_FALSE(shown->isTicking());
    EXPECT_FALSE(shown->avPlayer());
    // These 20 seconds pass after the removal, so the record must hold 20 at the end and not 40.
    clock().advance(20);
    driver.settle();
    shown->playProgress();  // no player: the slider stays at 0
    EXPECT_EQ(shown->sliderProgress()->value(), 0);
    EXPECT_EQ(recordedSeconds(LearningRecordTypeAudio), 20);
}

TEST_F(StudySoundsTest, ABarRemovedByTheScreenStopsTicking) {
    openListening();
    playInBar(60);
    // The bar is fetched before leaving, as it can no longer be found in the view tree afterwards.
    const auto shown = bar();
    leave();
    EXPECT_TRUE(bars().empty());
    EXPECT_FALSE(shown->isTicking());
}

}  // namespace
}  // namespace parlivo
