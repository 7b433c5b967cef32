/*
 * Finds web addresses in a label's text and turns a tap on one into a call to the link handler.
 * The text is scanned afresh for each query, giving links as UTF-16 ranges; a tap is then matched
 * by laying the text out with the label's own settings and walking the touched line character by
 * character. Nothing is cached, so links follow the current text. Touches that hit no link go on
 * to the base label.
 */
#include "platform/widgets/RichLabel.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/ui/CodePoints.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Touch.h"

namespace parlivo {

namespace {

constexpr std::string_view kRichLabelLinkStarts[] = {"https://", "http://", "www."};

bool startsLinkAt(std::string_view text, std::size_t at) {
    return std::any_of(std::begin(kRichLabelLinkStarts), std::end(kRichLabelLinkStarts),
                       [&](std::string_view start) { return text.substr(at, start.size()) == start; });
}

// An address runs over printable ASCII up to a space, a quote or an angle bracket; sentence
// punctuation at its end is the sentence's.
std::size_t linkEnd(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[end]);
        // Bytes from 0x80 up belong to non-ASCII characters in UTF-8, so Chinese text written
        // straight after an address ends it. The unsigned type also keeps the argument of isspace
        // and iscntrl in their valid range.
        if (c >= 0x80 || std::isspace(c) != 0 || std::iscntrl(c) != 0 || c == '"' || c == '\'' || c == '<' ||
            c == '>') {
            break;
        }
        ++end;
    }
    // Repeats until another character is met: an address closing a parenthesised sentence with
    // `).` loses both characters.
    while (end > at && std::string_view(".,;:!?)").find(text[end - 1]) != std::string_view::npos) {
        --end;
    }
    return end;
}

double richLabelLineX(const ui::Rect& bounds, double lineWidth, ui::TextAlignment alignment) {
    switch (alignment) {
        case ui::TextAlignment::Center:
            return (bounds.width() - lineWidth) / 2;
        case ui::TextAlignment::Right:
            return bounds.width() - lineWidth;
        default:
            return 0;
    }
}

}  // namespace

RichLabel::RichLabel(const ui::Rect& frame) : Label(frame) {
    setNumberOfLines(0);
    setLineBreakMode(ui::LineBreakMode::WordWrap);
}

std::vector<RichLabel::Link> RichLabel::links() const {
    const std::string_view content = text();
    const auto codePoints = ui::decodeCodePoints(content);
    // Byte offsets to UTF-16 offsets: the first code point at or after the byte.
    const auto utf16At = [&](std::size_t byte) {
        // Bytes and UTF-16 units drift apart after non-ASCII text: behind one 4-byte emoji, an
        // address at byte 4 starts at UTF-16 offset 2. A byte at the end of the text has no code
        // point and maps to the end of the last one.
        const auto found =
            std::lower_bound(codePoints.begin(), codePoints.end(), byte,
                             [](const ui::CodePoint& c, std::size_t b) { return c.byteStart < b; });
        return found == codePoints.end() ? (codePoints.empty() ? 0 : codePoints.back().utf16End())
                                         : found->utf16Start;
    };
    std::vector<Link> found;
    std::size_t at = 0;
    while (at < content.size()) {
        const bool wordStart = at == 0 || std::isalnum(static_cast<unsigned char>(content[at - 1])) == 0;
        if (!wordStart || !startsLinkAt(content, at)) {
            ++at;
            continue;
        }
        const std::size_t end = linkEnd(content, at);
        const std::string_view url = content.substr(at, end - at);
        if (!std::any_of(std::begin(kRichLabelLinkStarts), std::end(kRichLabelLinkStarts),
                         [&](std::string_view start) { return url == start; })) {
            const std::size_t start16 = utf16At(at);
            found.push_back({{start16, utf16At(end) - start16}, std::string(url)});
        }
        at = std::max(end, at + 1);
    }
    return found;
}

std::optional<RichLabel::Link> RichLabel::linkAtPoint(ui::Point point) const {
    const auto all = links();
    if (all.empty()) {
        return std::nullopt;
    }
    // These settings must match what the label draws with, or taps would land on the wrong
    // characters.
    const auto box = bounds();
    const auto layout =
        attributedText()
            ? ui::TextLayout::layout(*attributedText(), font(), box.size, numberOfLines(), lineBreakMode())
            : ui::TextLayout::layout(text(), font(), box.size, numberOfLines(), lineBreakMode());
    // Lines are centred vertically, as the label draws them.
    double top = (box.height() - layout.size.height) / 2;
    const auto codePoints = ui::decodeCodePoints(text());
    for (const auto& line : layout.lines) {
        // The upper edge belongs to the line and the lower edge to the next one, so a point on a
        // boundary matches a single line.
        if (point.y < top || point.y >= top + line.height) {
            top += line.height;
            continue;
        }
        double x = richLabelLineX(box, line.width, textAlignment());
        for (const auto& c : codePoints) {
            // The code points cover the whole text; those of other lines are skipped without
            // moving x.
            if (!line.range.contains(c.utf16Start)) {
                continue;
            }
            const double advance = font().advanceOf(c.value);
            if (point.x >= x && point.x < x + advance) {
                const auto link = std::find_if(all.begin(), all.end(),
                                               [&](const Link& l) { return l.range.contains(c.utf16Start); });
                return link == all.end() ? std::nullopt : std::optional<Link>(*link);
            }
            x += advance;
        }
        // The point is at this line's height but beside its characters, and no other line can
        // contain it.
        return std::nullopt;
    }
    return std::nullopt;
}

void RichLabel::setLinkHandler(LinkHandler handler) {
    // The handler is tested before it is moved from, as its state afterwards is unspecified.
    setUserInteractionEnabled(handler != nullptr);
    linkHandler_ = std::move(handler);
}

void RichLabel::touchesEnded_withEvent(const ui::Touch& touch) {
    // Without a handler the text is neither scanned nor laid out.
    const auto link = linkHandler_ ? linkAtPoint(touch.locationInView(this)) : std::nullopt;
    if (!link) {
        Label::touchesEnded_withEvent(touch);
        return;
    }
    // The views behind saw the touch begin; for them it ends without a tap.
    Label::touchesCancelled_withEvent(touch);
    linkHandler_(link->url);
}

}  // namespace parlivo
