/*
 * Builds the card of a word from top to bottom and posts its recording when the voice button is
 * tapped. layoutView carries a running position y through the sections, leaving out the frequency,
 * picture and examples when they are missing, and layoutDefinitions continues the same position.
 * Only at the end is the height known, and then the scroll view, background and card are set to
 * it. The word and the frame of the surrounding region must be set before layout, because that
 * frame is read first and overwritten last.
 */
#include "study/PopWordView.h"

#include <algorithm>
#include <string>

#include "foundation/views/FormMetrics.h"
#include "foundation/views/UIColorHex.h"
#include "foundation/views/UILabelCreation.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "records/Analytics.h"
#include "records/LearningRecordType.h"
#include "study/BookStudyNotifications.h"
#include "study/HtmlLabel.h"

namespace parlivo {
namespace {

ui::Font cardFont() {
    return ui::Font::systemFontOfSize(FormMetrics::isLargeScreen() ? 15 : 12);
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text,
                                 const ui::Font& font = cardFont(),
                                 const ui::Color& color = UIColorHex::colorFontDark()) {
    return UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        frame, ui::Color::clearColor(), color, font, ui::TextAlignment::Left, text);
}

// Zero lines means no limit, which wrapping texts need before sizeToFit can grow them downwards.
std::shared_ptr<ui::Label> htmlLabel(const ui::Rect& frame, const std::string& html, int lines = 1) {
    auto result = label(frame, html);
    result->setNumberOfLines(lines);
    renderHtml(*result, html);
    return result;
}

// "•   Entry: …" with the heading looked up.
std::string featureLine(const std::string& heading, const std::string& value) {
    // The result contains HTML entities, so it must be shown through htmlLabel; a plain label
    // would print them literally. The heading serves as the key for the lookup.
    return "•&nbsp&nbsp&nbsp" + localizedString(heading) + ": " + value;
}

}  // namespace

void PopWordView::layoutView() {
    // The local shared pointer keeps the word alive while the card is built. If it has already
    // gone, no subview is added and the frame stays as it was.
    const auto node = model();
    if (!node) {
        return;
    }
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    // Taken now because the last line replaces the frame with the card's own.
    const ui::Size region = frame().size;
    // The greatest height of the card: 600 on a screen 1024 high.
    const double cap = screen.height * 75 / 128;
    setBackgroundColor(ui::Color::clearColor());

    // On a screen 768 wide the card is 200 narrower than the region, so a region of 768 gives 568.
    const ui::Rect cardRect{0, 0, region.width - screen.width * 25 / 96, cap};
    const ui::Point regionCentre{region.width / 2, region.height / 2};
    auto background = ui::ImageView::createWithImage(ui::Image::imageNamed("bookstudy_popview_bg"));
    background->setFrame(cardRect);
    background->setCenter(regionCentre);
    addSubview(background);
    scrollContent_ = ui::ScrollView::create(cardRect);
    scrollContent_->setCenter(regionCentre);
    scrollContent_->setBackgroundColor(ui::Color::clearColor());
    scrollContent_->layer().setCornerRadius(5);
    scrollContent_->setShowsHorizontalScrollIndicator(false);
    scrollContent_->setShowsVerticalScrollIndicator(false);
    scrollContent_->setScrollEnabled(true);
    addSubview(scrollContent_);
    const double W = cardRect.size.width;

    auto word = label({8, 8, W - 10, 20}, node->word.value_or(""),
                      ui::Font::boldSystemFontOfSize(FormMetrics::isLargeScreen() ? 15 : 12),
                      ui::Color::blackColor());
    // Shrinks the label to the headword, so that the button can stand 10 to the right of its end.
    word->sizeToFit();
    scrollContent_->addSubview(word);
    auto voice = ui::Button::buttonWithType(ui::Button::Type::Custom);
    voice->setFrame({word->frame().maxX() + 10, 5, 20, 20});
    voice->setBackgroundColor(ui::Color::clearColor());
    voice->setBackgroundImage_forState(ui::Image::imageNamed("bookstudy_btn_voice"), ui::ControlStateNormal);
    voice->setBackgroundImage_forState(ui::Image::imageNamed("bookstudy_btn_voice_press"),
                                       ui::ControlStateHighlighted);
    voice->addTarget(weak_from_this(), ui::TouchUpInside, [this](ui::Control&) { btnVoiceAction(); });
    scrollContent_->addSubview(voice);

    scrollContent_->addSubview(label({10, 35, W - 10, 15}, localizedString("Feature Box")));
    scrollContent_->addSubview(
        htmlLabel({20, 55, W - 10, 15}, featureLine("Entry", node->entry.value_or(""))));
    // The definitions heading moves from 80 to 100 when a frequency line takes the place at 75.
    double y = 80;
    if (node->frequency && !node->frequency->empty()) {
        scrollContent_->addSubview(
            htmlLabel({20, 75, W - 10, 15}, featureLine("Frequency", *node->frequency)));
        y = 100;
    }
    scrollContent_->addSubview(label({10, y, W - 10, 15}, localizedString("Definition")));
    y = layoutDefinitions(*node, y + 25, W) + 10;

    if (node->imagePath && !node->imagePath->empty()) {
        scrollContent_->addSubview(label({10, y, W - 10, 15}, localizedString("Picture")));
        auto picture = ui::ImageView::create({20, y + 20, 200, 200});
        picture->setImage(ui::Image::imageWithContentsOfFile(*node->imagePath));
        scrollContent_->addSubview(picture);
        // Covers 20 for the heading, 200 for the picture and a gap of 10.
        y += 230;
    }
    if (!node->entry_examples.empty()) {
        scrollContent_->addSubview(label({10, y, W - 10, 15}, localizedString("Examples")));
        y += 20;
        for (const auto& example : node->entry_examples) {
            // The bullet has its own label, so wrapped lines of the example align at 34 and not
            // under the bullet.
            scrollContent_->addSubview(htmlLabel({20, y, 10, 15}, "•"));
            auto text = htmlLabel({34, y, W - 45, 15}, example, 0);
            text->sizeToFit();
            scrollContent_->addSubview(text);
            y += text->frame().size.height + 5;
        }
    }

    y += 10;
    // Longer content scrolls inside the capped height; shorter content makes the card shorter.
    const double visible = std::min(y, cap);
    // The view is about to shrink to the card, so the scroll view moves from the region's middle
    // to the card's own corner.
    scrollContent_->setFrame({0, 0, W, visible});
    // A content width of zero rules out sideways scrolling.
    scrollContent_->setContentSize({0, y});
    background->setFrame(scrollContent_->frame());
    // A card of 568 by 600 in a region of 768 by 1024 lands at 100, 212.
    setFrame({(region.width - W) / 2, (region.height - visible) / 2, W, visible});
}

// Stacks the entries and moves y by each one's height. An entry without definition text still
// takes one line, while a null entry takes no space.
double PopWordView::layoutDefinitions(const ModelWordNode& node, double y, double width) {
    const double lineHeight = FormMetrics::isLargeScreen() ? 18 : 15;
    const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
    for (const auto& item : node.definitions) {
        if (!item) {
            continue;
        }
        double advance = lineHeight;
        std::shared_ptr<ui::Label> definition;
        if (!item->pos.empty()) {
            auto pos = label({20, y, screenWidth * 25 / 384, lineHeight}, item->pos);
            ui::TextAttributes slanted;
            slanted.obliqueness = 0.3;
            pos->setAttributedText(ui::AttributedString(item->pos, slanted));
            // Needed before reading P, since the definition starts 5 after the end of the fitted
            // label. With P at 38 and a width of 568 it starts at 43 and is 510 wide.
            pos->sizeToFit();
            scrollContent_->addSubview(pos);
            const double P = pos->frame().maxX();
            if (!item->definition.empty()) {
                definition = htmlLabel({P + 5, y, width - 10 - (P + 10), lineHeight}, item->definition, 0);
            }
        } else if (!item->definition.empty()) {
            definition = htmlLabel({20, y, width - 30, lineHeight}, item->definition, 0);
        }
        if (definition) {
            definition->sizeToFit();
            scrollContent_->addSubview(definition);
            // The measured height replaces the single line: a definition 30 high at y 105 puts the
            // next entry at 140.
            advance = definition->frame().size.height + 5;
        }
        y += advance;
    }
    return y;
}

void PopWordView::btnVoiceAction() {
    const auto node = model();
    if (!node) {
        return;
    }
    // A word without a recording posts an empty path, so the receiver has to cope with one.
    NotificationCenter::defaultCenter().post(kNotifPlayWordListenword, node->pronunciationPath.value_or(""));
}

void PopWordView::didMoveToSuperview() {
    // Called for adding and for removal, so the same line starts and ends the timing.
    ui::View::didMoveToSuperview();
    Analytics::sharedInstance()->trackEventWhileShown(LearningRecordTypeWord, superview() != nullptr);
}

}  // namespace parlivo
