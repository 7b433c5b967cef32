// The best-score list over the voice screen: a row per sentence with the best score of the
// current mode, its word colours and its best recording.
#include "voice/BestScoreView.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/TinyMedia.h"
#include "platform/core/FileIo.h"
#include "platform/media/AudioPlayer.h"
#include "tests/voice/VoiceScreenTest.h"
#include "voice/ModelScore.h"
#include "voice/WordScoreColors.h"
#include "voice/cells/ScoreCell.h"
#include "voice/data/VoiceActionNames.h"
#include "voice/data/VoiceParser.h"

namespace parlivo {
namespace {

using ::testing::Contains;

// Runs the list inside the voice screen. Scores are put in storage with keep(), then the screen is
// opened and the list shown, so a test sees them as the list reads them; row(), badge() and
// badgeText() look at what is on show.
class BestScoreViewTest : public testing::VoiceScreenTest {
  protected:
    void SetUp() override {
        VoiceScreenTest::SetUp();
        // Three sentences give rows 0 to 2; the second is long enough to wrap, which the row
        // height check relies on.
        writeBook(testing::VoiceData()
                      .role("Li Ming")
                      .role("Ms Zhou")
                      .sentence(0, "Good morning.")
                      .sentence(1, "Good morning, Li Ming. How are you today? I am fine, thank you, and you?")
                      .sentence(0, "Fine."));
    }

    // A best score kept for a row in a mode, with its recording on disk.
    void keep(int row, const std::string& mode, int best, const std::string& wordsJSON = "[]") {
        ModelScore score;
        score.setBid(kBook);
        score.setModuleName(kUnit);
        score.setFileName("a1");
        score.setRowIndex(row);
        // Scores are told apart by row and mode, so one row can hold a best in each mode.
        score.setActionIndex(voiceActionIndex(mode));
        score.setBestScore(best);
        score.setWordsJSON(wordsJSON);
        const auto path = VoiceParser::bestScoreFilePathWithAction_row(voiceAction(mode), row);
        score.setFilePath(path);
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(score.insert());
        const Data mp3 = testing::silentMp3(80);
        fileio::writeFileAtomically(path, std::string(mp3.begin(), mp3.end()), 0644);
    }

    std::shared_ptr<ScoreCell> row(int index) {
        return std::dynamic_pointer_cast<ScoreCell>(
            screen->bestScoreView()->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, index}));
    }
    std::shared_ptr<ui::Control> badge(int index) {
        // The first view of kind "Control" in the cell's content is taken as the badge; null means
        // that the row shows no score.
        for (const auto& view : row(index)->contentView()->subviews()) {
            if (view->kindName() == "Control") {
                return std::dynamic_pointer_cast<ui::Control>(view);
            }
        }
        return nullptr;
    }
    std::string badgeText(int index) {
        const auto shown = badge(index);
        // The text sits in the second subview of the badge; an absent badge reads as "", which the
        // tests use for "no score".
        return shown ? std::dynamic_pointer_cast<ui::Label>(shown->subviews().at(1))->text() : "";
    }
    void showScores() { driver.tap("最好纪录"); }
};

TEST_F(BestScoreViewTest, RowsShowTheBestOfTheCurrentModeInItsColour) {
    // Scores on both sides of 60 check the colour boundary: 59 is red and 60 is blue.
    keep(0, "自读", 59, R"([{"total_score": 4.5, "content": "good"}, {"total_score": 1, "content": "sil"}])");
    keep(1, "自读", 60);
    keep(2, "自读", 80);
    // A higher best in the other mode for the same row; the badge must still say 59.
    keep(0, "跟读", 95);
    open("自读");
    showScores();
    ASSERT_TRUE(driver.exists("BEST SCORES"));
    const double width = ui::Screen::mainScreen().bounds().size.width;
    struct Case {
        int row;
        const char* badge;
        ui::Color color;
    };
    for (const auto& [index, text, color] :
         {Case{0, "59分", ui::Color::redColor()}, Case{1, "60分", ui::Color::blueColor()},
          Case{2, "80分", colorOfScore(80)}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(badgeText(index), text);
        EXPECT_EQ(badge(index)->frame().origin.x, width - 85);
        EXPECT_EQ(badge(index)->backgroundColor(), color);
    }
    // "good" is green, whatever the case of the sentence.
    const auto& shown = row(0)->conversationLabel()->attributedText();
    ASSERT_TRUE(shown);
    // A word score of 4.5 is coloured like a sentence score of 90, twenty times as much; index 0
    // is the "G" of "Good".
    EXPECT_EQ(shown->attributesAtIndex(0).foregroundColor, colorOfScore(90));
    // A one-line sentence gives a row of 50.
    EXPECT_EQ(row(2)->frame().size.height, 50);
    EXPECT_GT(row(1)->frame().size.height, 50);
}

TEST_F(BestScoreViewTest, ModesHaveTheirOwnBadgesAndScoresKeptWhileClosedShowOnReopening) {
    keep(0, "自读", 70);
    open("自读");
    showScores();
    EXPECT_EQ(badgeText(0), "70分");
    EXPECT_EQ(badgeText(1), "");
    screen->bestScoreView()->dismiss();
    EXPECT_FALSE(driver.exists("BEST SCORES"));

    // Stored while the list is closed, so the badge can only appear if showing the list reads the
    // scores again.
    keep(1, "自读", 88);
    showScores();
    EXPECT_EQ(badgeText(1), "88分");

    // In "跟读" the same rows have no score.
    screen->bestScoreView()->dismiss();
    driver.tap(screen->titleControl()->control());
    driver.tap("跟读");
    showScores();
    EXPECT_EQ(badgeText(0), "");
    EXPECT_EQ(badgeText(1), "");
}

TEST_F(BestScoreViewTest, WordColoursFollowTheSettingWhileShown) {
    keep(0, "自读", 90, R"([{"total_score": 4.5, "content": "Good"}])");
    // Valid JSON that is no list: the badge must still appear, with no word colours.
    keep(1, "自读", 90, R"({"not": "a list"})");
    open("自读");
    showScores();
    ASSERT_TRUE(row(0)->conversationLabel()->attributedText());
    EXPECT_EQ(badgeText(1), "90分");
    // Either no attributed text at all or a first letter without a colour of its own passes.
    EXPECT_FALSE(row(1)->conversationLabel()->attributedText() &&
                 row(1)->conversationLabel()->attributedText()->attributesAtIndex(0).foregroundColor);
    NotificationCenter::defaultCenter().post(kShowHideWordColorNotification, false);
    EXPECT_FALSE(row(0)->conversationLabel()->attributedText());
    NotificationCenter::defaultCenter().post(kShowHideWordColorNotification, true);
    EXPECT_TRUE(row(0)->conversationLabel()->attributedText());
}

TEST_F(BestScoreViewTest, ABadgePlaysTheBestRecordingInPlaceOfAnyReplay) {
    keep(0, "自读", 70);
    keep(1, "自读", 75);
    open("自读");
    showScores();
    driver.tap(badge(0));
    // Kept so that it can be asked again after the second tap has put another player in its place.
    const auto first = VoiceSettings::sharedSettings()->scoreAudioPlayer();
    ASSERT_TRUE(first && first->isPlaying());
    driver.tap(badge(1));
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(VoiceSettings::sharedSettings()->scoreAudioPlayer()->isPlaying());
    // The path in the log proves that row 1's own recording plays, not just that something does.
    EXPECT_THAT(AudioPlayer::callLog().calls(),
                Contains("AudioPlayer.play(" +
                         VoiceParser::bestScoreFilePathWithAction_row(voiceAction("自读"), 1) + ")"));
    // Closing the list must also stop the recording it started.
    screen->bestScoreView()->dismiss();
    EXPECT_FALSE(VoiceSettings::sharedSettings()->scoreAudioPlayer()->isPlaying());
}

}  // namespace
}  // namespace parlivo

namespace parlivo {
namespace {

// The book code reaches the path of the best recording: one that is not a plain folder name
// plays nothing.
TEST_F(BestScoreViewTest, ABookCodeThatIsNoFolderNamePlaysNothing) {
    // The cell is built on its own, without a screen, so that the action can carry any book code.
    const auto row = ui::make<ScoreCell>(ui::TableViewCellStyle::Default, "ScoreCell");
    auto action = voiceAction("自读");
    action.bid = "../V1";
    row->setAction(action);
    auto score = std::make_shared<ModelScore>();
    // A score and a path are given so that their absence cannot explain the silence.
    score->setBestScore(70);
    score->setFilePath("x.mp3");
    row->configCellWithModel_content(score, "Good morning.");
    // Cleared right before the call, so any entry found below comes from this cell.
    AudioPlayer::callLog().clear();
    row->playScoredAudio();
    EXPECT_TRUE(AudioPlayer::callLog().calls().empty());
    EXPECT_FALSE(VoiceSettings::sharedSettings()->scoreAudioPlayer());
}

}  // namespace
}  // namespace parlivo
