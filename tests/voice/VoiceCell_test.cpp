// A sentence row of the voice screen: its layout, the reference audio with its ring, and the
// evaluation of a reading by the microphone, with the result shown and kept.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/RecordPermission.h"
#include "tests/voice/VoiceScreenTest.h"
#include "voice/ModelScore.h"
#include "voice/WordScoreColors.h"
#include "voice/data/VoiceParser.h"

namespace parlivo {
namespace {

using ::testing::Contains;
using ::testing::Not;

class VoiceCellTest : public testing::VoiceScreenTest {
  protected:
    // Two rows: one of a role with a picture, one of a role outside the list (no name, no picture).
    void openSelfRead() {
        writeBook(
            testing::VoiceData().role("Li Ming").sentence(0, "Sentence one.").sentence(5, "Look (at) me."));
        open("自读");
    }

    std::shared_ptr<ui::Control> badgeOf(int row) {
        for (const auto& view : cell(row)->contentView()->subviews()) {
            if (view->kindName() == "Control") {
                return std::dynamic_pointer_cast<ui::Control>(view);
            }
        }
        return nullptr;
    }
    std::string badgeText(int row) {
        const auto badge = badgeOf(row);
        return badge ? std::dynamic_pointer_cast<ui::Label>(badge->subviews().at(1))->text() : "";
    }

    // Taps the row's microphone and lets the scripted reading run to its result.
    void readRow(int row) {
        driver.tap(cell(row)->voiceBtn());
        driver.advanceClock(3);
    }

    int evaluationCalls(const std::string& call) {
        const auto calls = SpeechEvaluator::sharedInstance().callLog().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& line) {
            return line.starts_with("SpeechEvaluator." + call);
        }));
    }
};

TEST_F(VoiceCellTest, RowsLayOutByAvatarAndGrowWhenOpened) {
    for (const auto device : {ui::DeviceProfile::Phone, ui::DeviceProfile::Tablet}) {
        SCOPED_TRACE(device == ui::DeviceProfile::Phone ? "phone" : "tablet");
        useDevice(device);
        openSelfRead();
        const double width = ui::Screen::mainScreen().bounds().size.width;
        // One line of system 17 is 21 high: closed rows 56 more, open ones 110 more.
        EXPECT_EQ(cell(0)->frame().size.height, 77);
        EXPECT_EQ(cell(0)->conversationLabel()->frame().origin.x, 64);  // after the 44-point avatar
        EXPECT_EQ(cell(1)->conversationLabel()->frame().origin.x, 20);  // no picture: no avatar
        EXPECT_FALSE(cell(1)->audioBtn()->superview());

        openRow(1);
        EXPECT_EQ(cell(1)->frame().size.height, 131);
        EXPECT_EQ(cell(1)->audioBtn()->frame(), (ui::Rect{25, 65, 36, 36}));
        EXPECT_EQ(cell(1)->voiceBtn()->frame(), (ui::Rect{86, 61, 44, 44}));
        EXPECT_TRUE(cell(1)->voiceBtn()->superview());
        openRow(0);
        EXPECT_EQ(cell(1)->frame().size.height, 77);
        EXPECT_FALSE(cell(1)->audioBtn()->superview());
        EXPECT_EQ(screen->previousOpenedCell(), 0);
        EXPECT_EQ(cell(0)->frame().size.height, 131);
        EXPECT_EQ(cell(0)->audioBtn()->frame().origin.x, 69);  // 15 after the avatar
        EXPECT_EQ(cell(0)->voiceBtn()->frame().origin.x, 130);
        EXPECT_LT(cell(0)->voiceBtn()->frame().maxX(), width);
    }
}

TEST_F(VoiceCellTest, AReadingShowsItsScoreBadgeAndWordColoursAndKeepsTheBest) {
    openSelfRead();
    openRow(0);
    const double width = ui::Screen::mainScreen().bounds().size.width;
    struct Case {
        float total;
        const char* badge;
        ui::Color color;
    };
    for (const auto& [total, badge, color] :
         {Case{2.995F, "59分", ui::Color::redColor()}, Case{3.0F, "60分", ui::Color::blueColor()},
          Case{4.0F, "80分", colorOfScore(80)}}) {
        SCOPED_TRACE(badge);
        scriptReading(readingXml(total, {{"sil", 0}, {"Sentence", total}, {"one", 1}}));
        readRow(0);
        EXPECT_EQ(badgeText(0), badge);
        EXPECT_EQ(badgeOf(0)->frame().origin.x, width - 85);
        EXPECT_EQ(badgeOf(0)->backgroundColor(), color);
        const auto& shown = cell(0)->conversationLabel()->attributedText();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->attributesAtIndex(0).foregroundColor, colorOfScore(scoreOfTotal(total)));
        EXPECT_EQ(shown->attributesAtIndex(9).foregroundColor, ui::Color::redColor());  // "one"
    }
    const auto kept = ModelScore::selectByPropertyMaps({{"bid", kBook}, {"rowIndex", 0}, {"actionIndex", 1}});
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept.front()->bestScore(), 80);
    EXPECT_TRUE(std::filesystem::exists(VoiceParser::bestScoreFilePathWithAction_row(screen->action(), 0)));

    // A rejected reading keeps what the row shows and stores nothing.
    scriptSilence();
    const auto before = VoiceParser::recordFilePathWithAction_row(screen->action(), 0) + ".mp3";
    std::filesystem::remove(before);
    readRow(0);
    EXPECT_EQ(badgeText(0), "80分");
    EXPECT_TRUE(cell(0)->attr());
    EXPECT_FALSE(std::filesystem::exists(before));
    EXPECT_EQ(ModelScore::selectByPropertyMaps({{"bid", kBook}, {"rowIndex", 0}}).front()->bestScore(), 80);

    // Word colours switched off hide the colours of a new result; switched on they show.
    VoiceSettings::sharedSettings()->settings().wordColor = false;
    cell(0)->updateWordColor(false);
    scriptScore(3);
    readRow(0);
    EXPECT_FALSE(cell(0)->conversationLabel()->attributedText());
    EXPECT_TRUE(cell(0)->attr());
    NotificationCenter::defaultCenter().post(kShowHideWordColorNotification, true);
    EXPECT_TRUE(cell(0)->conversationLabel()->attributedText());
}

TEST_F(VoiceCellTest, TheMicrophoneRecordsScoresAndStops) {
    openSelfRead();
    openRow(1);
    // Parentheses are not sent; the words inside them are.
    scriptReading(readingXml(4, {{"Look", 4}}), 30);
    driver.tap(cell(1)->voiceBtn());
    EXPECT_THAT(SpeechEvaluator::sharedInstance().callLog().calls(),
                Contains("SpeechEvaluator.startListening(Look at me.)"));
    EXPECT_TRUE(cell(1)->voiceBtn()->isSelected());
    // A second tap stops the recording: the result is made of what was heard.
    driver.advanceClock(0.5);
    driver.tap(cell(1)->voiceBtn());
    const auto tips = tipsDuring(4);
    EXPECT_THAT(tips, Contains("结束录音，解析结果"));
    EXPECT_THAT(tips, Not(Contains("正在评测")));
    EXPECT_EQ(badgeText(1), "80分");

    // A reader who never pauses is stopped at the 84th volume report.
    const int stopsBefore = evaluationCalls("stopListening");
    scriptReading(readingXml(4, {{"Look", 4}}), 100);
    driver.tap(cell(1)->voiceBtn());
    driver.advanceClock(8.35);
    EXPECT_EQ(evaluationCalls("stopListening"), stopsBefore);
    driver.advanceClock(0.1);
    EXPECT_EQ(evaluationCalls("stopListening"), stopsBefore + 1);
}

TEST_F(VoiceCellTest, ARefusedMicrophoneShowsTheAlertAndRecordsNothing) {
    openSelfRead();
    openRow(0);
    RecordPermission::shared().setStatus(RecordPermission::Status::Denied);
    driver.tap(cell(0)->voiceBtn());
    EXPECT_EQ(alertTitle(), "温馨提示");
    EXPECT_EQ(alertMessage(), "请在系统设置中允许\"Tallowmere\"访问麦克风");
    EXPECT_EQ(evaluationCalls("startListening"), 0);
}

// A cancel used to leave the row unable to cancel its next recording, which ran on after the row
// had closed.
TEST_F(VoiceCellTest, ClosingARowCancelsEveryRecordingItStarted) {
    openSelfRead();
    for (int take = 1; take <= 2; ++take) {
        SCOPED_TRACE(take);
        openRow(0);
        scriptReading(readingXml(4, {{"Sentence", 4}}), 50);
        driver.tap(cell(0)->voiceBtn());
        driver.advanceClock(0.5);
        ASSERT_TRUE(SpeechEvaluator::sharedInstance().isListening());
        openRow(1);
        EXPECT_FALSE(SpeechEvaluator::sharedInstance().isListening());
        EXPECT_EQ(evaluationCalls("cancel"), take);
        EXPECT_FALSE(cell(0)->isCanceling());
    }
}

TEST_F(VoiceCellTest, TheReferenceAudioRingFollowsThePlayerAndEndsOnce) {
    openSelfRead();
    const std::string sound = screen->voices().at(0)->soundFilePath;
    const Data longer = testing::silentMp3(80);
    fileio::writeFileAtomically(sound, std::string(longer.begin(), longer.end()), 0644);
    const double duration = AudioPlayer::createWithContentsOfFile(sound)->duration();
    ASSERT_GT(duration, 1);
    openRow(0);
    int completed = 0;
    cell(0)->setAudioPlayCompleted([&] { ++completed; });

    driver.tap(cell(0)->audioBtn());
    driver.advanceClock(duration / 2);
    EXPECT_TRUE(cell(0)->audioBtn()->isSelected());
    EXPECT_THAT(driver.snapshot(), ::testing::HasSubstr("[selected] [icon=vol_on] [shape end=0."));
    // A second tap stops without telling the screen it played to the end.
    driver.tap(cell(0)->audioBtn());
    driver.advanceClock(duration);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(cell(0)->audioBtn()->isSelected());

    driver.tap(cell(0)->audioBtn());
    driver.advanceClock(duration + 0.2);
    EXPECT_EQ(completed, 1);
    EXPECT_THAT(driver.snapshot(), Not(::testing::HasSubstr("[shape")));

    // A file that cannot be read ends at the first tick, as a playback that ended.
    std::filesystem::remove(sound);
    driver.tap(cell(0)->audioBtn());
    driver.advanceClock(0.1);
    EXPECT_EQ(completed, 2);
}

TEST_F(VoiceCellTest, TheBadgeReplaysTheRowsLastReading) {
    openSelfRead();
    openRow(0);
    scriptScore(4);
    readRow(0);
    AudioPlayer::callLog().clear();
    driver.tap(badgeOf(0));
    const std::string mp3 = VoiceParser::recordFilePathWithAction_row(screen->action(), 0) + ".mp3";
    EXPECT_THAT(AudioPlayer::callLog().calls(), Contains("AudioPlayer.play(" + mp3 + ")"));
    EXPECT_TRUE(VoiceSettings::sharedSettings()->scoreAudioPlayer()->isPlaying());
}

}  // namespace
}  // namespace parlivo

namespace parlivo {
namespace {

class VoiceCoverTest : public testing::VoiceScreenTest {
  protected:
    // The points of the cover over a row's text, or none without one.
    std::vector<ui::Point> coverOf(int row) {
        for (const auto& layer : cell(row)->conversationLabel()->layer().sublayers()) {
            if (const auto shape = std::dynamic_pointer_cast<ui::ShapeLayer>(layer)) {
                std::vector<ui::Point> points;
                for (const auto& element : shape->path().elements()) {
                    if (element.kind == ui::Path::ElementKind::Rect) {
                        const ui::Rect& r = element.rect;
                        return {r.origin, {r.maxX(), r.maxY()}};
                    }
                    if (element.kind != ui::Path::ElementKind::Close) {
                        points.push_back(element.point);
                    }
                }
                return points;
            }
        }
        return {};
    }
};

TEST_F(VoiceCoverTest, ReciteCoversLeaveTheFirstWordOrNothing) {
    writeBook(
        sentences(1)
            .sentence(0, " Leading space.")
            .sentence(0, "Hello, a sentence long enough to wrap onto a second line on a phone screen."));
    open("背课文");
    const double w1 = cell(0)->conversationLabel()->frame().size.width;
    const double w2 = cell(1)->conversationLabel()->frame().size.width;
    const double w3 = cell(2)->conversationLabel()->frame().size.width;
    const double h3 = cell(2)->conversationLabel()->frame().size.height;
    ASSERT_GT(h3, 22);
    const ui::Size sentence = VoiceCell::sizeForFirstWordInString("Sentence one.");
    const ui::Size hello = VoiceCell::sizeForFirstWordInString("Hello, a");
    EXPECT_EQ(VoiceCell::sizeForFirstWordInString(" Leading space."), (ui::Size{}));
    EXPECT_EQ(VoiceCell::sizeForFirstWordInString("Nothing"), (ui::Size{}));
    EXPECT_EQ(sentence.height, 21);

    chooseSubMode(1);
    // One line: from the end of the first word to the right edge.
    EXPECT_EQ(coverOf(0),
              (std::vector<ui::Point>{{sentence.width, 0}, {w1, 0}, {w1, 21}, {sentence.width, 21}}));
    // A leading space: no first word, so everything is covered.
    EXPECT_EQ(coverOf(1), (std::vector<ui::Point>{{0, 0}, {w2, 0}, {w2, 21}, {0, 21}}));
    // Several lines: everything but the first word.
    EXPECT_EQ(
        coverOf(2),
        (std::vector<ui::Point>{
            {hello.width, 0}, {w3, 0}, {w3, h3}, {0, h3}, {0, hello.height}, {hello.width, hello.height}}));
    chooseSubMode(2);
    EXPECT_EQ(coverOf(0), (std::vector<ui::Point>{{0, 0}, {w1, 21}}));
    chooseSubMode(0);
    EXPECT_TRUE(coverOf(0).empty());
}

}  // namespace
}  // namespace parlivo
