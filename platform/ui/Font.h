#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Geometry.h"

namespace parlivo::ui {

// A font and the one fixed font model that every measurement of the toolkit uses, so that a
// layout is the same on every machine.
//
// The model. A character's advance (its width) is a fraction of the point size, by class:
//   - 1.0   wide characters: CJK ideographs and their punctuation (U+2E80 … U+A4CF),
//           Hangul (U+1100 … U+115F, U+AC00 … U+D7A3), CJK compatibility (U+F900 … U+FAFF,
//           U+FE30 … U+FE4F), full-width forms (U+FF01 … U+FF60, U+FFE0 … U+FFE6), emoji and
//           pictographs (U+1F000 … U+1FAFF), the supplementary ideographs (U+20000 … U+3FFFD)
//   - 0.65  ASCII upper-case letters A … Z
//   - 0.55  ASCII lower-case letters a … z and digits 0 … 9
//   - 0.3   space (U+0020, U+00A0) and narrow punctuation . , : ; ' " ! | `
//   - 1.2   tab (four spaces)
//   - 0     line breaks, combining marks (U+0300 … U+036F), zero-width characters
//           (U+200B … U+200F, U+2060, U+FEFF) and variation selectors (U+FE00 … U+FE0F)
//   - 0.6   everything else (other ASCII punctuation, accented Latin letters, Greek …)
// A bold font multiplies every advance by 1.05. Widths are sums of advances and are not
// rounded. The line height is ceil(pointSize × 1.2); text of n lines is n line heights high.
//
// Measuring mirrors the platform: the bounding size of a text (sizeOfText,
// boundingSizeWithSize) is fractional in width; views' sizeThatFits round up to whole points.
// Text is read by code points; ill-formed UTF-8 reads as U+FFFD (width 0.6).
class Font {
  public:
    // The system font of 17 points.
    Font() = default;

    static Font systemFontOfSize(double pointSize);
    static Font boldSystemFontOfSize(double pointSize);
    static Font italicSystemFontOfSize(double pointSize);
    // A named font; a name that contains "Bold", "Semibold", "Heavy" or "Black" (any case)
    // measures as bold. Every name measures with the same model.
    static Font fontWithName_size(std::string name, double pointSize);

    static constexpr double kSystemFontSize = 17;
    static constexpr const char* kSystemFontName = ".SystemFont";
    static constexpr const char* kBoldSystemFontName = ".SystemFont-Bold";
    static constexpr const char* kItalicSystemFontName = ".SystemFont-Italic";

    const std::string& fontName() const { return name_; }
    double pointSize() const { return pointSize_; }
    bool isBold() const { return bold_; }
    // The same font at another size.
    Font fontWithSize(double pointSize) const;

    // ceil(pointSize × 1.2).
    double lineHeight() const;
    // Advance of one code point in points.
    double advanceOf(char32_t codePoint) const;
    // Sum of the advances of the text's code points; line breaks count 0.
    double widthOfText(std::string_view utf8) const;

    // The size of the text with no width limit: the widest of its lines ('\n', "\r\n", '\r',
    // U+2028 and U+2029 break lines) by the number of lines times the line height. An empty
    // text is 0 × 0. Fractional width.
    Size sizeOfText(std::string_view utf8) const;
    // The size the text takes when wrapped to `limit.width` (words are kept whole where they
    // fit, CJK text breaks between any two characters, a word wider than the line breaks
    // between characters, spaces at a line's end do not count). A width ≤ 0 means no limit.
    // Lines beyond `limit.height` are left out (at least one line is kept); a height ≤ 0
    // means no limit. Fractional width; an empty text is 0 × 0.
    Size boundingSizeWithSize(std::string_view utf8, Size limit) const;

    bool operator==(const Font&) const = default;
    // "system 17", "bold 15", "Helvetica 12": for snapshots.
    std::string description() const;

  private:
    Font(std::string name, double pointSize, bool bold);

    std::string name_ = kSystemFontName;
    double pointSize_ = kSystemFontSize;
    bool bold_ = false;
};

}  // namespace parlivo::ui
