/*
 * Breaks a text into lines within a width, a height and a line count, and measures and places what
 * each line shows. The public layout functions turn the text into glyphs with shape, then run one
 * Layouter over them. Its breakLines cuts the glyphs into spans, visibleLineCount decides how many
 * spans stay, and makeLine builds a line from each, with truncate reworking the last one when text
 * is left over. The Layouter works on glyph indices throughout; textOf goes back to bytes of the
 * source, and makeLine to UTF-16 units for the range.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/ui/CodePoints.h"

namespace parlivo::ui {

namespace {

// Absorbs rounding in summed advances, so a line that fills the width exactly still fits: 0.1 +
// 0.1 + 0.1 gives 0.30000000000000004, which must not count as wider than 0.3.
constexpr double kEpsilon = 1e-9;
constexpr char32_t kEllipsis = 0x2026;
constexpr const char* kEllipsisText = "\u2026";

// A character with what the layout needs of its attributes.
struct Glyph {
    CodePoint character;
    CharacterClass characterClass = CharacterClass::Other;
    double advance = 0;
    double lineHeight = 0;
    double lineSpacing = 0;
    // Width of "…" in this glyph's own font, kept per glyph because a truncated line measures its
    // ellipsis by the glyph it starts with.
    double ellipsisAdvance = 0;
    std::optional<TextAttachment> attachment;

    // Such glyphs may run past the width while wrapping, and trimmedEnd drops them from the end of
    // a line.
    bool hangs() const {
        return characterClass == CharacterClass::Space || characterClass == CharacterClass::Tab;
    }
};

// A line as glyph indices [start, end) (the line break excluded).
struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
    // The end of the paragraph the line belongs to.
    std::size_t paragraphEnd = 0;
};

// Pairs each character with the attributes of the run that covers it. The run index only moves
// forward, so this relies on the runs being in text order. A character in no run gets empty
// attributes and so the fallback font.
std::vector<Glyph> shape(const AttributedString& text, const Font& font) {
    const auto characters = decodeCodePoints(text.string());
    const auto& runs = text.runs();
    std::vector<Glyph> glyphs;
    glyphs.reserve(characters.size());
    std::size_t run = 0;
    for (const CodePoint& character : characters) {
        while (run < runs.size() && runs[run].range.end() <= character.utf16Start) {
            ++run;
        }
        const TextAttributes attributes = run < runs.size() && runs[run].range.contains(character.utf16Start)
                                              ? runs[run].attributes
                                              : TextAttributes{};
        const Font& glyphFont = attributes.font ? *attributes.font : font;
        Glyph glyph;
        glyph.character = character;
        glyph.characterClass = classifyCharacter(character.value);
        glyph.advance = glyphFont.advanceOf(character.value);
        // Kern is added only to glyphs that take up room, so a character with no advance does not
        // widen the line.
        if (glyph.advance > 0) {
            glyph.advance += attributes.kern.value_or(0);
        }
        glyph.lineHeight = glyphFont.lineHeight();
        glyph.lineSpacing = attributes.lineSpacing.value_or(0);
        glyph.ellipsisAdvance = glyphFont.advanceOf(kEllipsis);
        if (attributes.attachment) {
            // A picture: as wide as its bounds, the line at least as tall, a break on either side.
            glyph.characterClass = CharacterClass::Wide;
            // Replaces the font's advance and any kern, so the glyph takes exactly the picture's
            // width.
            glyph.advance = attributes.attachment->bounds.width;
            glyph.lineHeight = std::max(glyph.lineHeight, attributes.attachment->bounds.height);
            glyph.attachment = attributes.attachment;
        }
        glyphs.push_back(glyph);
    }
    return glyphs;
}

class Layouter {
  public:
    // A width of zero or less becomes infinity, so the overflow tests need no special case. The
    // height is kept as given, because visibleLineCount itself tests for a limit.
    Layouter(const std::string& source, std::vector<Glyph> glyphs, const Font& font, Size limit, int maxLines,
             LineBreakMode mode)
        : source_(source),
          glyphs_(std::move(glyphs)),
          baseLineHeight_(font.lineHeight()),
          baseEllipsis_(font.advanceOf(kEllipsis)),
          width_(limit.width > 0 ? limit.width : std::numeric_limits<double>::infinity()),
          height_(limit.height),
          maxLines_(maxLines),
          mode_(mode),
          breakAnywhere_(mode == LineBreakMode::CharWrap || mode == LineBreakMode::Clip) {}

    // Builds the shown lines and adds up their size. An empty text gives no lines and a zero size,
    // so a caller that wants room for a caret must add it.
    TextLayoutResult run() {
        TextLayoutResult result;
        if (glyphs_.empty()) {
            return result;
        }
        const std::vector<Span> spans = breakLines();
        const std::size_t shown = visibleLineCount(spans);
        result.truncated = shown < spans.size();
        double height = 0;
        for (std::size_t index = 0; index < shown; ++index) {
            TextLine line = makeLine(spans[index]);
            // Must come before the width is read below, since truncate changes the line's width.
            if (result.truncated && index + 1 == shown) {
                truncate(spans[index], line);
            }
            // Spacing goes only between lines: three lines of height 20 with spacing 4 are 20 + 4
            // + 20 + 4 + 20 = 68 high. visibleLineCount has to add it the same way, or the lines
            // kept would not match the height limit.
            if (index > 0) {
                height += lineSpacingAfter(spans[index - 1]);
            }
            height += line.height;
            result.size.width = std::max(result.size.width, line.width);
            result.lines.push_back(std::move(line));
        }
        result.size.height = height;
        return result;
    }

  private:
    // Cuts the glyphs at line breaks and wraps each paragraph by itself. "a\n\nb" gives the spans
    // [0, 1), [2, 2) and [3, 4): the middle one is empty but still takes up a line.
    std::vector<Span> breakLines() const {
        std::vector<Span> spans;
        const std::size_t count = glyphs_.size();
        std::size_t start = 0;
        while (true) {
            std::size_t end = start;
            while (end < count && glyphs_[end].characterClass != CharacterClass::LineBreak) {
                ++end;
            }
            wrapParagraph(start, end, spans);
            if (end == count) {
                break;
            }
            std::size_t next = end + 1;
            // "\r\n" is one break; taken as two it would leave an empty line between the
            // paragraphs.
            if (glyphs_[end].character.value == '\r' && next < count &&
                glyphs_[next].character.value == '\n') {
                ++next;
            }
            if (next == count) {
                break;  // a line break at the very end starts no new line
            }
            start = next;
        }
        return spans;
    }

    // Both indices must be valid glyphs. A zero-width character stays with the one before it in
    // every mode, so this test comes before the break-anywhere one.
    bool canBreakBetween(std::size_t before, std::size_t after) const {
        if (glyphs_[after].characterClass == CharacterClass::ZeroWidth) {
            return false;
        }
        if (breakAnywhere_) {
            return true;
        }
        // A break comes after a space and not before it, so spaces stay at the end of the line
        // they follow, where they can hang.
        return glyphs_[before].hangs() || glyphs_[before].characterClass == CharacterClass::Wide ||
               glyphs_[after].characterClass == CharacterClass::Wide;
    }

    // Fills lines greedily and falls back to the last allowed break on overflow. With a width of
    // 50 and 10 per character, "ab cdef" overflows at "e"; the last break was after the space, so
    // the lines are "ab " and "cdef".
    void wrapParagraph(std::size_t start, std::size_t end, std::vector<Span>& spans) const {
        if (start == end) {
            spans.push_back({start, end, end});
            return;
        }
        std::size_t lineStart = start;
        while (lineStart < end) {
            double width = 0;
            std::size_t index = lineStart;
            // The value end can stand for "none" because a break is recorded only at an index
            // below end.
            std::size_t breakAt = end;  // none yet
            bool overflow = false;
            while (index < end) {
                const Glyph& glyph = glyphs_[index];
                // Requiring index > lineStart puts at least one glyph on each line; without it a
                // glyph wider than the whole width would keep the outer loop from advancing.
                if (!glyph.hangs() && width + glyph.advance > width_ + kEpsilon && index > lineStart) {
                    overflow = true;
                    break;
                }
                width += glyph.advance;
                ++index;
                if (index < end && canBreakBetween(index - 1, index)) {
                    breakAt = index;
                }
            }
            if (!overflow) {
                spans.push_back({lineStart, end, end});
                return;
            }
            // A word with no break inside the line is cut just before the glyph that overflowed.
            const std::size_t lineEnd = breakAnywhere_ || breakAt == end ? index : breakAt;
            spans.push_back({lineStart, lineEnd, end});
            lineStart = lineEnd;
        }
    }

    // The first glyph of a line sets the spacing for the whole line; for an empty line that glyph
    // is its line break.
    double lineSpacingAfter(const Span& span) const {
        return span.start < glyphs_.size() ? glyphs_[span.start].lineSpacing : 0;
    }

    // Counts the leading lines that pass both limits. With height 50, line height 20 and spacing 4
    // the bottoms are 20, 44 and 68, so two lines stay. The count > 0 test keeps the first line
    // even when it is too tall.
    std::size_t visibleLineCount(const std::vector<Span>& spans) const {
        std::size_t count = 0;
        double height = 0;
        for (const Span& span : spans) {
            if (maxLines_ > 0 && count >= static_cast<std::size_t>(maxLines_)) {
                break;
            }
            const double bottom =
                height + (count > 0 ? lineSpacingAfter(spans[count - 1]) : 0) + lineHeight(span);
            if (height_ > 0 && count > 0 && bottom > height_ + kEpsilon) {
                break;
            }
            height = bottom;
            ++count;
        }
        return count;
    }

    // An empty line takes the height of the line break that ends it, so a blank line follows the
    // font set on that character. Otherwise the spaces hanging at the end count too, although they
    // are not shown.
    double lineHeight(const Span& span) const {
        if (span.start == span.end) {
            return span.end < glyphs_.size() ? glyphs_[span.end].lineHeight : baseLineHeight_;
        }
        double height = 0;
        for (std::size_t index = span.start; index < span.end; ++index) {
            height = std::max(height, glyphs_[index].lineHeight);
        }
        return height;
    }

    // The end of [start, end) without the spaces it ends with.
    std::size_t trimmedEnd(std::size_t start, std::size_t end) const {
        // Stops at start, so a line of nothing but spaces becomes an empty text of width 0.
        while (end > start && glyphs_[end - 1].hangs()) {
            --end;
        }
        return end;
    }

    double widthOf(std::size_t start, std::size_t end) const {
        double width = 0;
        for (std::size_t index = start; index < end; ++index) {
            width += glyphs_[index].advance;
        }
        return width;
    }

    std::string textOf(std::size_t start, std::size_t end) const {
        // An empty range has no last glyph to read; with end at 0, end - 1 would wrap around.
        if (start >= end) {
            return {};
        }
        const std::size_t from = glyphs_[start].character.byteStart;
        return source_.substr(from, glyphs_[end - 1].character.byteEnd() - from);
    }

    TextLine makeLine(const Span& span) const {
        TextLine line;
        // Text and width leave out the hanging spaces, while the range keeps them: the span "ab "
        // shows "ab" but has a range of length 3.
        const std::size_t shownEnd = trimmedEnd(span.start, span.end);
        line.text = textOf(span.start, shownEnd);
        line.width = widthOf(span.start, shownEnd);
        // Set before placeAttachments, which centres pictures on this height.
        line.height = lineHeight(span);
        placeAttachments(span.start, shownEnd, 0, line);
        const std::size_t utf16Start = span.start < glyphs_.size() ? glyphs_[span.start].character.utf16Start
                                                                   : glyphs_.back().character.utf16End();
        const std::size_t utf16End =
            span.end > span.start ? glyphs_[span.end - 1].character.utf16End() : utf16Start;
        line.range = {utf16Start, utf16End - utf16Start};
        return line;
    }

    double ellipsisWidth(std::size_t nearGlyph) const {
        return nearGlyph < glyphs_.size() ? glyphs_[nearGlyph].ellipsisAdvance : baseEllipsis_;
    }

    // The last line shown when text is left over: the rest of its paragraph with "…".
    void truncate(const Span& span, TextLine& line) const {
        // The other modes leave the line as makeLine built it, so it simply ends.
        if (mode_ != LineBreakMode::TruncateTail && mode_ != LineBreakMode::TruncateHead &&
            mode_ != LineBreakMode::TruncateMiddle) {
            return;
        }
        const std::size_t start = span.start;
        // Draws on the whole rest of the paragraph and not just this line's span, but never on the
        // next paragraph. "one\ntwo" limited to one line becomes "one…" at the tail if that fits.
        const std::size_t end = trimmedEnd(start, span.paragraphEnd);
        // Negative when the line is narrower than the ellipsis; then no visible text fits and "…"
        // stands alone.
        const double room = width_ - ellipsisWidth(start);
        std::size_t prefixEnd = start;
        std::size_t suffixStart = end;
        if (mode_ == LineBreakMode::TruncateTail) {
            prefixEnd = longestPrefix(start, end, room);
        } else if (mode_ == LineBreakMode::TruncateHead) {
            suffixStart = longestSuffix(start, end, room);
        } else {
            // Characters from each end in turn, the head first.
            double used = 0;
            bool fromHead = true;
            while (prefixEnd < suffixStart) {
                // With room for 50 and 10 per character, "abcdefgh" takes a, h, b, g, c in that
                // order and shows "abc…gh".
                const std::size_t next = fromHead ? prefixEnd : suffixStart - 1;
                if (used + glyphs_[next].advance > room + kEpsilon) {
                    break;
                }
                used += glyphs_[next].advance;
                fromHead ? ++prefixEnd : --suffixStart;
                fromHead = !fromHead;
            }
        }
        // Drops spaces just before the ellipsis, so a cut after "one " shows "one…".
        prefixEnd = trimmedEnd(start, prefixEnd);
        line.text = textOf(start, prefixEnd) + kEllipsisText + textOf(suffixStart, end);
        line.width = widthOf(start, prefixEnd) + ellipsisWidth(start) + widthOf(suffixStart, end);
        line.truncated = true;
        // The pictures placed by makeLine belong to the uncut line. They are placed again, those
        // of the suffix shifted by the prefix and the ellipsis.
        line.attachments.clear();
        placeAttachments(start, prefixEnd, 0, line);
        placeAttachments(suffixStart, end, widthOf(start, prefixEnd) + ellipsisWidth(start), line);
    }

    // The pictures of glyphs [start, end), the first glyph at `x` in the line, each centred on
    // the line's height.
    void placeAttachments(std::size_t start, std::size_t end, double x, TextLine& line) const {
        for (std::size_t index = start; index < end; ++index) {
            const Glyph& glyph = glyphs_[index];
            if (glyph.attachment) {
                const Size bounds = glyph.attachment->bounds;
                line.attachments.push_back(
                    {glyph.attachment->image,
                     {x, (line.height - bounds.height) / 2, bounds.width, bounds.height}});
            }
            x += glyph.advance;
        }
    }

    // Spaces are taken even past the room, since the caller trims them at the end; they still use
    // up width, so a word after them has to fit.
    std::size_t longestPrefix(std::size_t start, std::size_t end, double room) const {
        double used = 0;
        std::size_t index = start;
        while (index < end && (glyphs_[index].hangs() || used + glyphs_[index].advance <= room + kEpsilon)) {
            used += glyphs_[index].advance;
            ++index;
        }
        return index;
    }

    // Counts spaces like other glyphs, because at the start of the suffix they stay visible after
    // the ellipsis.
    std::size_t longestSuffix(std::size_t start, std::size_t end, double room) const {
        double used = 0;
        std::size_t index = end;
        while (index > start && used + glyphs_[index - 1].advance <= room + kEpsilon) {
            used += glyphs_[index - 1].advance;
            --index;
        }
        return index;
    }

    // Only a reference, so the source text must outlive the Layouter.
    const std::string& source_;
    std::vector<Glyph> glyphs_;
    double baseLineHeight_;
    double baseEllipsis_;
    double width_;
    double height_;
    int maxLines_;
    LineBreakMode mode_;
    bool breakAnywhere_;
};

}  // namespace

TextLayoutResult TextLayout::layout(std::string_view text, const Font& font, Size limit, int maxLines,
                                    LineBreakMode mode) {
    // Plain text takes the same path as attributed text; having no attributes, it falls back to
    // the given font.
    return layout(AttributedString(std::string(text)), font, limit, maxLines, mode);
}

TextLayoutResult TextLayout::layout(const AttributedString& text, const Font& font, Size limit, int maxLines,
                                    LineBreakMode mode) {
    // The result owns its strings, so nothing in it points back into the text once the Layouter is
    // gone.
    return Layouter(text.string(), shape(text, font), font, limit, maxLines, mode).run();
}

}  // namespace parlivo::ui
