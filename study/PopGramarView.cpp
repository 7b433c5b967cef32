/*
 * Shows a grammar note in a centred, scrollable box. The layout method repairs known damage in the
 * note's markup, has flantHtml reduce its paragraph tags to line breaks, renders the result into a
 * label and sizes the box to the label's height. The small matching helpers serve flantHtml, which
 * needs the repairs done first because its replacements look for intact tags.
 */
#include "study/PopGramarView.h"

#include <algorithm>
#include <cctype>

#include "foundation/views/UILabelCreation.h"
#include "platform/core/TextOccurrences.h"
#include "platform/ui/Screen.h"
#include "records/Analytics.h"
#include "records/LearningRecordType.h"
#include "study/HtmlLabel.h"

namespace parlivo {
namespace {

using text::replacingOccurrences;

// The casts matter because std::tolower is undefined for negative values, which the bytes of
// Chinese text can be where char is signed.
bool sameLetters(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Moves `at` past `word` when the text holds it there (any case).
bool consume(std::string_view text, std::size_t& at, std::string_view word) {
    // Needs `at` to be no greater than the text's size, or the subtraction wraps around. On a
    // mismatch `at` stays where it was, so callers can try another form from the same place.
    if (text.size() - at < word.size() ||
        !std::equal(word.begin(), word.end(), text.begin() + at, sameLetters)) {
        return false;
    }
    at += word.size();
    return true;
}

// NAME="<integer>", the integer maybe negative.
bool consumeNumberAttribute(std::string_view text, std::size_t& at, std::string_view name) {
    // Works on a copy, so an attribute that matches just in part leaves `at` untouched.
    std::size_t next = at;
    if (!consume(text, next, name) || !consume(text, next, "=\"")) {
        return false;
    }
    // The result is ignored because the sign is optional; the digits are not, so INDENT="-" is
    // refused below.
    consume(text, next, "-");
    const std::size_t digits = next;
    while (next < text.size() && std::isdigit(static_cast<unsigned char>(text[next]))) {
        ++next;
    }
    if (next == digits || !consume(text, next, "\"")) {
        return false;
    }
    at = next;
    return true;
}

// The length of an indented paragraph opening at `at`, 0 when there is none there:
// <TEXTFORMAT BLOCKINDENT="n">, INDENT="n" or INDENT="n" BLOCKINDENT="n", then <P ALIGN="JUSTIFY">.
std::size_t indentOpeningAt(std::string_view text, std::size_t at) {
    std::size_t next = at;
    if (!consume(text, next, "<TEXTFORMAT ")) {
        return 0;
    }
    if (consumeNumberAttribute(text, next, "INDENT")) {
        // BLOCKINDENT is tried on a second copy: if it does not follow, `next` still stands right
        // after INDENT and the final check decides.
        std::size_t block = next;
        if (consume(text, block, " ") && consumeNumberAttribute(text, block, "BLOCKINDENT")) {
            next = block;
        }
    } else if (!consumeNumberAttribute(text, next, "BLOCKINDENT")) {
        return 0;
    }
    // For <TEXTFORMAT INDENT="24"><P ALIGN="JUSTIFY"> the parts are 12, 11 and 20 characters long,
    // so the result is 43.
    return consume(text, next, "><P ALIGN=\"JUSTIFY\">") ? next - at : 0;
}

bool endsWithNoCase(const std::string& text, std::string_view ending) {
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      sameLetters);
}

// Removes `tag` when it lies within the last `window` characters (any case).
void removeTagNearEnd(std::string& text, std::string_view tag, std::size_t window) {
    // The search runs on a lowercased copy, so `tag` has to be passed in lower case. Lowering
    // keeps the byte count, which lets a position in the tail be used in the text itself.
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
    // Every indented paragraph opening becomes a line break.
    std::string result;
    // Scans the original and writes to a separate string, so inserted breaks are not examined
    // again. Other text is copied byte by byte, which leaves multi-byte characters intact.
    for (std::size_t at = 0; at < html.size();) {
        if (const std::size_t length = indentOpeningAt(html, at); length > 0) {
            result += "<br>";
            at += length;
        } else {
            result += html[at++];
        }
    }
    for (const char* empty : {"<FONT FACE=\"Arial,宋体,_sans\" COLOR=\"#333333\"></FONT>",
                              "<FONT FACE=\"宋体\" KERNING=\"1\"></FONT>", "<FONT FACE=\"宋体\"></FONT>",
                              "<FONT FACE=\"Arial\"></FONT>"}) {
        // Goes before the breaks are merged, because an empty font pair between two breaks would
        // keep them from being adjacent.
        result = replacingOccurrences(result, empty, "");
    }
    // Handles the opening without attributes, which the scan above passes over since it requires a
    // space after TEXTFORMAT.
    result = replacingOccurrences(result, "<TEXTFORMAT><P ALIGN=\"JUSTIFY\">", "<br>");
    result = replacingOccurrences(result, "</P></TEXTFORMAT>", "<br/>");
    // An empty paragraph between A and B has by now become A<br/><br><br/><br>B; this makes it
    // A<br/><br>B, the same as two neighbouring paragraphs.
    result = replacingOccurrences(result, "<br/><br><br/><br>", "<br/><br>");
    result = replacingOccurrences(result, "<br><br>", "<br>");
    result = replacingOccurrences(result, "<br/><br/>", "<br/>");
    // Each window is exactly as long as its tag, so just a tag at the very end is removed.
    // "a<br/><br>" loses <br>, then <br/>, and leaves "a". Each pass shortens the text, so the
    // loop ends.
    while (endsWithNoCase(result, "<br>") || endsWithNoCase(result, "<br/>")) {
        removeTagNearEnd(result, "<br>", 4);
        removeTagNearEnd(result, "<br/>", 5);
    }
    // A </P> still present had no </TEXTFORMAT> right after it; as it ends a paragraph by itself,
    // the break behind it is dropped.
    return replacingOccurrences(result, "</P><br>", "</P>");
}

// The view must have its starting size before the call, as the width and the centring are computed
// from it. Each call adds another scroll view, so it is meant to be called once per view.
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
    // The height here is provisional and is replaced once the label has been measured. With the
    // view and the screen both 1024 wide, the width is 1024 - 266.7 = 757.3.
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
    // Restores broken closing tags so that flantHtml recognises the paragraph ends.
    note = replacingOccurrences(note, "</<TEXTFORMAT>", "</TEXTFORMAT>");
    note = replacingOccurrences(note, "</<TEX TFORMAT>", "</TEXTFORMAT>");
    note = replacingOccurrences(note, "[br/]", "");
    note = replacingOccurrences(note, "……", "······");
    renderHtml(*label, flantHtml(note));
    // Has to follow the rendering, because the height read below depends on the rendered text.
    label->sizeToFit();
    scrollContent_->addSubview(label);

    const double labelHeight = label->frame().size.height;
    // The 20 is the label's margin of 10 above and below. On a screen 768 high the cap is 450: a
    // label of 300 gives a box of 320, while one of 600 gives 450 and the rest is reached by
    // scrolling.
    const double height = std::min(labelHeight + 20, screen.height * 75 / 128);
    scrollContent_->setFrame({0, 0, scroll.width, height});
    scrollContent_->setContentSize({scroll.width, labelHeight + 20});
    // Uses the size saved at the start: a view that was 768 high with a box of 320 moves to y =
    // 224.
    setFrame({(own.width - scroll.width) / 2, (own.height - height) / 2, scroll.width, height});
    return {scroll.width, height};
}

void PopGramarView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    // This hook runs on both adding and removal, and the superview tells them apart: present means
    // shown, null means gone.
    Analytics::sharedInstance()->trackEventWhileShown(LearningRecordTypeKnowledge, superview() != nullptr);
}

}  // namespace parlivo
