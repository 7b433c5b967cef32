#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Range.h"
#include "platform/ui/TextStyle.h"

namespace parlivo::ui {

class Image;

// A picture standing in a text on the character it covers (U+FFFC by custom): laid out
// `bounds` wide, its line at least `bounds` tall, and drawn there in place of the character.
struct TextAttachment {
    std::shared_ptr<const Image> image;
    Size bounds;
    bool operator==(const TextAttachment&) const = default;
};

// The attributes of a stretch of text; an unset attribute takes the view's own value (its
// font, text colour, alignment).
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    bool underline = false;
    bool strikethrough = false;
    // Extra advance after each character, in points.
    std::optional<double> kern;
    // Slant of the glyphs as a skew factor (0.3 leans about 17 degrees right); none is upright.
    std::optional<double> obliqueness;
    // Paragraph style: alignment and the extra space between lines, in points.
    std::optional<TextAlignment> alignment;
    std::optional<double> lineSpacing;
    std::optional<TextAttachment> attachment;

    // The attributes set in `other` replace these.
    void merge(const TextAttributes& other);
    bool operator==(const TextAttributes&) const = default;
};

// A text with attributes over UTF-16 ranges. Ranges are clamped to the text; a range that
// cuts an emoji in half applies to the whole character when laid out.
class AttributedString {
  public:
    struct Run {
        Range range;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    // In UTF-16 units.
    std::size_t length() const { return length_; }

    // Sets the attributes given in `attributes` over the range, keeping the others.
    void addAttributes(const TextAttributes& attributes, Range range);
    // Replaces all attributes over the range.
    void setAttributes(const TextAttributes& attributes, Range range);
    void append(const AttributedString& other);
    void append(const std::string& text, const TextAttributes& attributes = {});

    // The attributes at a UTF-16 index (none past the end), and optionally the run holding it.
    TextAttributes attributesAtIndex(std::size_t index, Range* effectiveRange = nullptr) const;
    // Maximal runs of equal attributes covering the whole text, in order.
    const std::vector<Run>& runs() const { return runs_; }

    bool operator==(const AttributedString&) const = default;

  private:
    template <class Change>
    void changeAttributes(Range range, Change change);
    void coalesce();

    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
};

}  // namespace parlivo::ui
