#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Range.h"
#include "platform/ui/TextStyle.h"

namespace parlivo::ui {

// One line of laid-out text.
struct TextLine {
    // What the line shows: its characters without the line break and without the spaces it
    // ends with, and with "…" where it was truncated.
    std::string text;
    // The characters of the text the line holds, in UTF-16 units (before any truncation).
    Range range;
    double width = 0;   // of what it shows
    double height = 0;  // the tallest line height of its fonts and pictures
    bool truncated = false;
    // The pictures the line shows (TextAttachment), in order, each where its character
    // stands: `rect` from the line's start and top, centred on the line's height.
    struct Attachment {
        std::shared_ptr<const Image> image;
        Rect rect;
    };
    std::vector<Attachment> attachments;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    // Widest line by the lines' heights plus the line spacing between them. Fractional width.
    Size size;
    // Some of the text is not shown (lines cut off or "…").
    bool truncated = false;
};

// Breaks a text into lines with the font model of Font.h. Words (runs of characters other
// than spaces and wide characters) stay whole where they fit a line; wide (CJK) characters
// break anywhere; a word wider than the line breaks between characters; spaces at the end of
// a line hang past it and are not counted; '\n', '\r', "\r\n", U+2028 and U+2029 end a line.
// CharWrap breaks between any characters; so does Clip (the line ends where a character no
// longer fits).
//
// At most `maxLines` lines (0: no limit) and only the lines whose bottom fits
// `limit.height` (≤ 0: no limit; the first line is always kept). When text is left over, the
// last line shown is cut: with Clip, WordWrap and CharWrap it simply ends; the truncating
// modes fill it with as much of the rest as fits with "…" at the tail, head or middle.
// A width ≤ 0 means no limit.
class TextLayout {
  public:
    // A text in one font.
    static TextLayoutResult layout(std::string_view text, const Font& font, Size limit, int maxLines,
                                   LineBreakMode mode);
    // An attributed text; characters without a font use `font`.
    static TextLayoutResult layout(const AttributedString& text, const Font& font, Size limit, int maxLines,
                                   LineBreakMode mode);
};

}  // namespace parlivo::ui
