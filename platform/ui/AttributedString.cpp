/*
 * Stores a text with its attributes as runs over UTF-16 units. The runs are in order, cover the
 * text without gaps, are never empty, and neighbours always differ in attributes. Both range edits
 * go through changeAttributes, which splits runs at the edges of the range and then calls coalesce
 * to restore that last rule. append keeps it by checking only the seam between the two texts.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace parlivo::ui {

void TextAttributes::merge(const TextAttributes& other) {
    if (other.font) {
        font = other.font;
    }
    if (other.foregroundColor) {
        foregroundColor = other.foregroundColor;
    }
    if (other.backgroundColor) {
        backgroundColor = other.backgroundColor;
    }
    // Plain flags have no unset state, so merging can turn them on but not off; setAttributes can
    // clear them.
    underline = underline || other.underline;
    strikethrough = strikethrough || other.strikethrough;
    if (other.kern) {
        kern = other.kern;
    }
    if (other.attachment) {
        attachment = other.attachment;
    }
    if (other.obliqueness) {
        obliqueness = other.obliqueness;
    }
    if (other.alignment) {
        alignment = other.alignment;
    }
    if (other.lineSpacing) {
        lineSpacing = other.lineSpacing;
    }
}

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length_(text::utf16Length(text_)) {
    // An empty text gets no run, so the attributes given with it are dropped.
    if (length_ > 0) {
        runs_.push_back({{0, length_}, std::move(attributes)});
    }
}

template <class Change>
void AttributedString::changeAttributes(Range range, Change change) {
    // With length 10, a range from 8 to 13 becomes 8 to 10, and one starting at 12 becomes empty
    // and changes nothing.
    const std::size_t start = std::min(range.location, length_);
    const std::size_t end = std::min(range.end(), length_);
    if (start >= end) {
        return;
    }
    std::vector<Run> result;
    // Each end of the range can split one run, adding at most two.
    result.reserve(runs_.size() + 2);
    for (const Run& run : runs_) {
        const std::size_t runStart = run.range.location;
        const std::size_t runEnd = run.range.end();
        const std::size_t overlapStart = std::max(runStart, start);
        const std::size_t overlapEnd = std::min(runEnd, end);
        if (overlapStart >= overlapEnd) {
            result.push_back(run);
            continue;
        }
        // A run 0 to 10 changed over 3 to 6 yields 0 to 3, 3 to 6 and 6 to 10, the outer parts
        // keeping the old attributes.
        if (runStart < overlapStart) {
            result.push_back({{runStart, overlapStart - runStart}, run.attributes});
        }
        Run changed{{overlapStart, overlapEnd - overlapStart}, run.attributes};
        change(changed.attributes);
        result.push_back(std::move(changed));
        if (overlapEnd < runEnd) {
            result.push_back({{overlapEnd, runEnd - overlapEnd}, run.attributes});
        }
    }
    runs_ = std::move(result);
    // The changed part may now equal its neighbours.
    coalesce();
}

void AttributedString::addAttributes(const TextAttributes& attributes, Range range) {
    changeAttributes(range, [&](TextAttributes& existing) { existing.merge(attributes); });
}

void AttributedString::setAttributes(const TextAttributes& attributes, Range range) {
    changeAttributes(range, [&](TextAttributes& existing) { existing = attributes; });
}

void AttributedString::append(const AttributedString& other) {
    // Appending to itself would grow runs_ while the loop below iterates over it, invalidating the
    // iterator.
    if (&other == this) {
        const AttributedString copy = other;
        append(copy);
        return;
    }
    // Taken before length_ grows: after 5 units, a run at 0 in the other text lands at 5.
    const std::size_t offset = length_;
    text_ += other.text_;
    length_ += other.length_;
    // Both texts keep their runs coalesced, so only the two runs where they meet can join;
    // coalescing the whole text made building a long text by appends quadratic.
    auto next = other.runs_.begin();
    if (next != other.runs_.end() && !runs_.empty() && runs_.back().attributes == next->attributes) {
        runs_.back().range.length += next->range.length;
        ++next;
    }
    for (; next != other.runs_.end(); ++next) {
        runs_.push_back({{next->range.location + offset, next->range.length}, next->attributes});
    }
}

void AttributedString::append(const std::string& text, const TextAttributes& attributes) {
    append(AttributedString(text, attributes));
}

TextAttributes AttributedString::attributesAtIndex(std::size_t index, Range* effectiveRange) const {
    for (const Run& run : runs_) {
        if (run.range.contains(index)) {
            if (effectiveRange != nullptr) {
                *effectiveRange = run.range;
            }
            return run.attributes;
        }
    }
    // At or past the end no run matches, so the range is empty: index 12 in a text of 10 gives
    // location 10, length 0.
    if (effectiveRange != nullptr) {
        *effectiveRange = {std::min(index, length_), 0};
    }
    return {};
}

void AttributedString::coalesce() {
    std::vector<Run> result;
    for (Run& run : runs_) {
        if (!result.empty() && result.back().attributes == run.attributes) {
            // Adding lengths is enough because consecutive runs touch.
            result.back().range.length += run.range.length;
        } else {
            result.push_back(std::move(run));
        }
    }
    runs_ = std::move(result);
}

}  // namespace parlivo::ui
