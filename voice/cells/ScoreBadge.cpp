/*
 * Builds a score badge from a control holding an icon and a label, and paints a score onto it.
 * make() sets neither the score text nor the score colour, so showScore() has to run before the
 * badge reads as a score. The struct only shares ownership of the two views: a copy, or one
 * assembled from existing views, updates the same badge on screen.
 */
#include "voice/cells/ScoreBadge.h"

#include "platform/core/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "voice/WordScoreColors.h"

namespace parlivo {

ScoreBadge ScoreBadge::make() {
    ScoreBadge badge;
    badge.control = ui::Control::create({0, 0, 70, 30});
    const auto icon = ui::ImageView::createWithImage(ui::Image::imageNamed("parlivo_vol"));
    icon->setFrame({40, 5, 20, 20});
    badge.control->addSubview(icon);
    badge.scoreLabel = ui::Label::create({5, 0, 40, 30});
    // The clear background lets the control's score colour show through behind the text.
    badge.scoreLabel->setBackgroundColor(ui::Color::clearColor());
    badge.scoreLabel->setTextColor(ui::Color::whiteColor());
    badge.scoreLabel->setFont(ui::Font::systemFontOfSize(13));
    badge.scoreLabel->setTextAlignment(ui::TextAlignment::Left);
    badge.control->addSubview(badge.scoreLabel);
    return badge;
}

void ScoreBadge::showScore(std::int32_t score) const {
    control->setBackgroundColor(colorOfScore(score));
    scoreLabel->setText(text::format("%d分", score));
}

}  // namespace parlivo
