/*
 * Shows one sentence with its best score and replays the recording behind that score. Configuring
 * a row stores the score, fits the label to the text, then either takes the badge away or fills it
 * in and builds the coloured words. Those words are kept even while word colouring is off, so that
 * a later switch can apply them without reconfiguring. A replay needs both the stored score and
 * the action, and runs through the score player held in the shared settings.
 */
#include "voice/cells/ScoreCell.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "platform/media/AudioPlayer.h"
#include "platform/ui/Screen.h"
#include "voice/RecordingFolders.h"
#include "voice/VoiceSettings.h"
#include "voice/WordScoreColors.h"
#include "voice/cells/ScoreBadge.h"

namespace parlivo {
namespace {

// The 105 is the label's left inset of 15, the 85 from the badge's left edge to the screen's right
// edge, and a gap of 5. On a screen 320 wide the text gets 215 and ends at 230, with the badge
// starting at 235.
double textWidth() {
    return ui::Screen::mainScreen().bounds().size.width - 105;
}

}  // namespace

ScoreCell::ScoreCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void ScoreCell::setUp() {
    ui::TableViewCell::setUp();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clearColor());
    conversationLabel_ = ui::Label::create({15, 10, textWidth(), 50});
    conversationLabel_->setBackgroundColor(ui::Color::clearColor());
    conversationLabel_->setTextColor(ui::Color::blackColor());
    conversationLabel_->setFont(ui::Font::systemFontOfSize(17));
    conversationLabel_->setTextAlignment(ui::TextAlignment::Left);
    conversationLabel_->setNumberOfLines(0);
    contentView()->addSubview(conversationLabel_);
}

// Must measure with the same font and width as the label, or wrapped text would not fit its row.
// The 20 is the label's top inset of 10 and as much below: text 41 high gives 61, while 20.5 gives
// 40.5 and is raised to 50.
double ScoreCell::heightForRowWithContent(const std::string& content) {
    const ui::Size size = ui::Font::systemFontOfSize(17).boundingSizeWithSize(content, {textWidth(), 0});
    return std::max(size.height + 20, 50.0);
}

// Built on first use, so the tap target is added once however often the row is configured.
std::shared_ptr<ui::Control> ScoreCell::scoreControl() {
    if (!scoreControl_) {
        const auto badge = ScoreBadge::make();
        scoreControl_ = badge.control;
        scoreLabel_ = badge.scoreLabel;
        scoreControl_->setFrame({ui::Screen::mainScreen().bounds().size.width - 85, 10, 70, 30});
        scoreControl_->addTarget(weak_from_this(), ui::TouchUpInside,
                                 [this](ui::Control&) { playScoredAudio(); });
    }
    return scoreControl_;
}

void ScoreCell::configCellWithModel_content(const std::shared_ptr<ModelScore>& score,
                                            const std::string& content) {
    score_ = score;
    conversationLabel_->setText(content);
    // The unbounded height leaves the width as the only limit, so long sentences wrap. The minimum
    // of 30 keeps a short sentence as tall as the badge beside it.
    const ui::Size size = conversationLabel_->sizeThatFits({textWidth(), std::numeric_limits<double>::max()});
    const ui::Point origin = conversationLabel_->frame().origin;
    conversationLabel_->setFrame({origin.x, origin.y, size.width, std::max(size.height, 30.0)});
    if (!score_) {
        if (scoreControl_) {
            scoreControl_->removeFromSuperview();
        }
        return;
    }
    const auto badge = scoreControl();
    contentView()->addSubview(badge);
    ScoreBadge{badge, scoreLabel_}.showScore(score_->bestScore());
    // A stored list that is not one of word objects colours nothing: the text stays plain.
    attr_ = coloredTextOfWords(content, score_->wordScores());
    if (VoiceSettings::sharedSettings()->settings().wordColor) {
        conversationLabel_->setAttributedText(attr_);
    }
}

void ScoreCell::updateWordColor(bool on) {
    if (!on) {
        // Setting the label's own text again replaces the attributed text and so drops the
        // colours.
        conversationLabel_->setText(conversationLabel_->text());
    } else if (attr_) {
        conversationLabel_->setAttributedText(attr_);
    }
}

void ScoreCell::playScoredAudio() {
    const auto settings = VoiceSettings::sharedSettings();
    if (const auto& old = settings->scoreAudioPlayer()) {
        old->stop();
    }
    // Cleared before the checks below, so a replay that cannot start leaves no stopped player
    // behind.
    settings->setScoreAudioPlayer(nullptr);
    // A book code that is not one folder name gives no folder, and nothing plays.
    const auto folder = recordingfolders::bestRecordingsFolder(action_.bid, action_.moduleName);
    if (!score_ || !folder) {
        return;
    }
    // Only the file name of the stored path is used: "/a/b/3.mp3" gives "3.mp3". It is appended as
    // a plain string, so the separator has to come from the folder's own text.
    const auto file = std::filesystem::path(score_->filePath()).filename().string();
    if (const auto player = AudioPlayer::createWithContentsOfFile(*folder + file)) {
        player->setNumberOfLoops(0);
        player->play();
        settings->setScoreAudioPlayer(player);
    }
}

void ScoreCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // Configuring without a score returns before attr_ is assigned, so without this reset
    // updateWordColor() could put the previous sentence on the row.
    attr_.reset();
}

}  // namespace parlivo
