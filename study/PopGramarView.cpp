#include "study/PopGramarView.h"

#include <algorithm>
#include <regex>

#include "foundation/UILabelCreation.h"
#include "platform/core/TextOccurrences.h"
#include "platform/ui/Screen.h"
#include "records/Analytics.h"
#include "records/LearningRecordType.h"
#include "study/HtmlLabel.h"

namespace parlivo {
namespace {

using text::replacingOccurrences;

bool endsWithNoCase(const std::string& text, std::string_view ending) {
    if (text.size() < ending.size()) {
        return false;
    }
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

// Removes `tag` when it lies within the last `window` characters (any case).
void removeNearEnd(std::string& text, std::string_view tag, std::size_t window) {
    const std::size_t from = text.size() > window ? text.size() - window : 0;
    std::string tail = text.substr(from);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t at = tail.find(tag);
    if (at != std::string::npos) {
        text.erase(from + at, tag.size());
    }
}

}  // namespace

std::string PopGramarView::flantHtml(const std::string& html) {
    std::string result = html;
    static const char* const kIndentOpenings[] = {
        "<TEXTFORMAT BLOCKINDENT=\"-?[0-9]+\"><P ALIGN=\"JUSTIFY\">",
        "<TEXTFORMAT INDENT=\"-?[0-9]+\"><P ALIGN=\"JUSTIFY\">",
        "<TEXTFORMAT INDENT=\"-?[0-9]+\" BLOCKINDENT=\"-?[0-9]+\"><P ALIGN=\"JUSTIFY\">",
    };
    for (const char* pattern : kIndentOpenings) {
        const std::regex opening(pattern, std::regex::icase);
        std::smatch match;
        // Each distinct opening is replaced wherever it occurs exactly as first found.
        while (std::regex_search(result, match, opening)) {
            result = replacingOccurrences(result, match.str(), "<br>");
        }
    }
    for (const char* empty : {"<FONT FACE=\"Arial,宋体,_sans\" COLOR=\"#333333\"></FONT>",
                              "<FONT FACE=\"宋体\" KERNING=\"1\"></FONT>", "<FONT FACE=\"宋体\"></FONT>",
                              "<FONT FACE=\"Arial\"></FONT>"}) {
        result = replacingOccurrences(result, empty, "");
    }
    result = replacingOccurrences(result, "<TEXTFORMAT><P ALIGN=\"JUSTIFY\">", "<br>");
    result = replacingOccurrences(result, "</P></TEXTFORMAT>", "<br/>");
    result = replacingOccurrences(result, "<br/><br><br/><br>", "<br/><br>");
    result = replacingOccurrences(result, "<br><br>", "<br>");
    result = replacingOccurrences(result, "<br/><br/>", "<br/>");
    while (endsWithNoCase(result, "<br>") || endsWithNoCase(result, "<br/>")) {
        removeNearEnd(result, "<br>", 4);
        removeNearEnd(result, "<br/>", 5);
    }
    return replacingOccurrences(result, "</P><br>", "</P>");
}

ui::Size PopGramarView::layoutViewWithContentStr_withContentViewFrame(const std::string& content,
                                                                      const ui::Rect& frame) {
    (void)frame;
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    layer().setCornerRadius(3);
    layer().setShadowColor(ui::Color::blackColor());
    layer().setShadowRadius(3);
    layer().setShadowOffset({1, 1});
    layer().setShadowOpacity(1);
    setBackgroundColor(ui::Color::colorWithWhite_alpha(0.9, 1));
    setOpaque(true);

    const ui::Size own = bounds().size;
    scrollContent_ =
        ui::ScrollView::create({0, 0, own.width - screen.width * 25 / 96, screen.height * 125 / 256});
    scrollContent_->setBackgroundColor(ui::Color::clearColor());
    scrollContent_->layer().setCornerRadius(5);
    scrollContent_->setShowsHorizontalScrollIndicator(false);
    scrollContent_->setShowsVerticalScrollIndicator(false);
    scrollContent_->setScrollEnabled(true);
    addSubview(scrollContent_);
    const ui::Size scroll = scrollContent_->bounds().size;

    auto label = UILabelCreation::createLabelWithFrame_backgroundColor_textColor_font_textalignment_text(
        {10, 10, scroll.width - 20, scroll.height - 20}, ui::Color::clearColor(), ui::Color::blackColor(),
        ui::Font::systemFontOfSize(ui::Font::kSystemFontSize), ui::TextAlignment::Left, "");
    label->setNumberOfLines(0);
    std::string note = replacingOccurrences(content, "<NULL>", "");
    note = replacingOccurrences(note, "</<TEXTFORMAT>", "</TEXTFORMAT>");
    note = replacingOccurrences(note, "</<TEX TFORMAT>", "</TEXTFORMAT>");
    note = replacingOccurrences(note, "[br/]", "");
    note = replacingOccurrences(note, "……", "······");
    renderHtml(*label, flantHtml(note));
    label->sizeToFit();
    scrollContent_->addSubview(label);

    const double labelHeight = label->frame().size.height;
    const double height = std::min(labelHeight + 20, screen.height * 75 / 128);
    scrollContent_->setFrame({0, 0, scroll.width, height});
    scrollContent_->setContentSize({scroll.width, labelHeight + 20});
    setFrame({(own.width - scroll.width) / 2, (own.height - height) / 2, scroll.width, height});
    return {scroll.width, height};
}

void PopGramarView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    if (superview()) {
        Analytics::sharedInstance()->beginTrackEvent(LearningRecordTypeKnowledge);
    } else {
        Analytics::sharedInstance()->endTrackEvent(LearningRecordTypeKnowledge);
    }
}

}  // namespace parlivo
