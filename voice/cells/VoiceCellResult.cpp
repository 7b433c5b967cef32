// A reading shown on a sentence row: the words in their scores' colours and the score badge.
#include "platform/ui/Screen.h"
#include "voice/VoiceSettings.h"
#include "voice/WordScoreColors.h"
#include "voice/cells/ScoreBadge.h"
#include "voice/cells/VoiceCell.h"

namespace parlivo {

// The badge is built on the first call and the same control is returned afterwards, so its tap
// target is registered once and scoreLabel_ stays paired with scoreControl_.
std::shared_ptr<ui::Control> VoiceCell::scoreControl() {
    if (!scoreControl_) {
        const auto badge = ScoreBadge::make();
        scoreControl_ = badge.control;
        scoreLabel_ = badge.scoreLabel;
        scoreControl_->addTarget(weak_from_this(), ui::TouchUpInside,
                                 [this](ui::Control&) { playScoredAudio(); });
    }
    return scoreControl_;
}

// The coloured text is stored even while word colours are off, so updateWordColor can show it
// later without the result.
void VoiceCell::showResult(const EvalResult& result) {
    attr_ = coloredTextOfWords(conversationLabel_->text(), wordScoresOfResult(result));
    if (VoiceSettings::sharedSettings()->settings().wordColor) {
        conversationLabel_->setAttributedText(attr_);
    }
    const std::int32_t score = scoreOfTotal(result.total_score);
    const double right =
        isMyRole_ ? nameLabel_->frame().minX() : ui::Screen::mainScreen().bounds().size.width;
    const auto badge = scoreControl();
    // With the right edge at 320, the badge spans 235 to 305, a gap of 15.
    badge->setFrame({right - 85, 10, 70, 30});
    contentView()->addSubview(badge);
    ScoreBadge{badge, scoreLabel_}.showScore(score);
}

void VoiceCell::updateWordColor(bool on) {
    if (on && attr_) {
        conversationLabel_->setAttributedText(attr_);
    } else {
        // Also reached when colours are on but no result has come yet. attr_ is kept for the next
        // switch.
        conversationLabel_->setText(conversationLabel_->text());
    }
}

}  // namespace parlivo
