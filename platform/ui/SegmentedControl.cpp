/*
 * Keeps a row of segments and the index of the selected one, and turns touches into selections. A
 * lifted touch is matched against the rectangles from rectForSegmentAtIndex and handed to
 * tapSegment, the one place here that sends ValueChanged; drawRect uses the same rectangles, so
 * what is drawn and what is hit agree. The selection is a plain index into segments_, so inserting
 * and removing have to move it along with the segments. The per-segment getters and setters
 * tolerate an index out of range.
 */
#include "platform/ui/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Text.h"
#include "platform/ui/Touch.h"

namespace parlivo::ui {

namespace {

constexpr double kSegmentTitleFontSize = 13;
constexpr double kSegmentedHeight = 29;
constexpr double kTitlePadding = 16;

}  // namespace

SegmentedControl::SegmentedControl(const Rect& frame) : Control(frame) {}

SegmentedControl::SegmentedControl(const std::vector<std::string>& titles) : Control(Rect{}) {
    for (const auto& title : titles) {
        segments_.push_back({title, nullptr, true, 0});
    }
    // The segments have to be in place first, because sizeThatFits measures them.
    setFrame({{0, 0}, sizeThatFits({0, 0})});
}

void SegmentedControl::insertSegment(Segment segment, std::size_t index) {
    // An index past the end appends; without the clamp the iterator below would lie outside the
    // vector.
    index = std::min(index, segments_.size());
    segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), std::move(segment));
    // The selection follows its segment: with 1 selected, an insert at 0 or 1 makes it 2, and an
    // insert at 2 leaves it at 1.
    if (selectedSegmentIndex_ != kNoSegment && static_cast<std::size_t>(selectedSegmentIndex_) >= index) {
        ++selectedSegmentIndex_;
    }
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithTitle_atIndex_animated(const std::string& title, std::size_t index,
                                                               bool animated) {
    (void)animated;
    insertSegment({title, nullptr, true, 0}, index);
}

void SegmentedControl::insertSegmentWithImage_atIndex_animated(ImagePtr image, std::size_t index,
                                                               bool animated) {
    (void)animated;
    insertSegment({"", std::move(image), true, 0}, index);
}

void SegmentedControl::removeSegmentAtIndex_animated(std::size_t index, bool animated) {
    (void)animated;
    if (index >= segments_.size()) {
        return;
    }
    segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(index));
    // Removing the selected segment selects none rather than a neighbour. With 2 selected,
    // removing 0 gives 1. kNoSegment, being -1, passes neither test and so stays.
    if (selectedSegmentIndex_ == static_cast<int>(index)) {
        selectedSegmentIndex_ = kNoSegment;
    } else if (selectedSegmentIndex_ > static_cast<int>(index)) {
        --selectedSegmentIndex_;
    }
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selectedSegmentIndex_ = kNoSegment;
    setNeedsDisplay();
}

std::string SegmentedControl::titleForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() ? segments_[index].title : std::string();
}

void SegmentedControl::setTitle_forSegmentAtIndex(const std::string& title, std::size_t index) {
    if (index < segments_.size()) {
        segments_[index].title = title;
        // A segment shows a title or an image, not both. drawRect prefers the image, so one left
        // here would hide the new title.
        segments_[index].image.reset();
        setNeedsDisplay();
    }
}

ImagePtr SegmentedControl::imageForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() ? segments_[index].image : nullptr;
}

void SegmentedControl::setImage_forSegmentAtIndex(ImagePtr image, std::size_t index) {
    if (index < segments_.size()) {
        segments_[index].image = std::move(image);
        // The title goes even when the image is null, which leaves the segment blank.
        segments_[index].title.clear();
        setNeedsDisplay();
    }
}

bool SegmentedControl::isEnabledForSegmentAtIndex(std::size_t index) const {
    // An index out of range counts as disabled, which is what lets tapSegment do without a bounds
    // check.
    return index < segments_.size() && segments_[index].enabled;
}

void SegmentedControl::setEnabled_forSegmentAtIndex(bool enabled, std::size_t index) {
    if (index < segments_.size()) {
        segments_[index].enabled = enabled;
        setNeedsDisplay();
    }
}

double SegmentedControl::widthForSegmentAtIndex(std::size_t index) const {
    return index < segments_.size() ? segments_[index].width : 0;
}

void SegmentedControl::setWidth_forSegmentAtIndex(double width, std::size_t index) {
    if (index < segments_.size()) {
        // A negative width becomes 0, which puts the segment back among those sharing the space.
        segments_[index].width = std::max(width, 0.0);
        setNeedsDisplay();
    }
}

Rect SegmentedControl::rectForSegmentAtIndex(std::size_t index) const {
    if (index >= segments_.size()) {
        return {};
    }
    // Segments with a width keep it; the others share the rest equally.
    double fixed = 0;
    std::size_t flexible = 0;
    for (const Segment& segment : segments_) {
        if (segment.width > 0) {
            fixed += segment.width;
        } else {
            ++flexible;
        }
    }
    // In a control 340 wide with widths 100, 0 and 0, the share is (340 - 100) / 2 = 120, so
    // segment 2 starts at 100 + 120 = 220. Fixed widths beyond the bounds give a share of 0, not a
    // negative one, and the test on flexible avoids dividing by zero.
    const double share = flexible > 0 ? std::max(0.0, bounds().size.width - fixed) / flexible : 0;
    double x = 0;
    for (std::size_t position = 0; position < index; ++position) {
        x += segments_[position].width > 0 ? segments_[position].width : share;
    }
    const double width = segments_[index].width > 0 ? segments_[index].width : share;
    return {x, 0, width, bounds().size.height};
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    selectedSegmentIndex_ =
        index >= 0 && static_cast<std::size_t>(index) < segments_.size() ? index : kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTitleTextAttributes_forState(std::optional<Font> font, std::optional<Color> color,
                                                       unsigned state) {
    // A state without the selected bit, whatever else it holds, sets the normal attributes.
    TitleAttributes& attributes =
        (state & ControlStateSelected) != 0 ? selectedAttributes_ : normalAttributes_;
    // Both attributes are replaced together, so an empty font or colour goes back to its default
    // instead of keeping the earlier value.
    attributes = {std::move(font), std::move(color)};
    setNeedsDisplay();
}

Font SegmentedControl::titleFontForState(unsigned state) const {
    const auto& own = (state & ControlStateSelected) != 0 ? selectedAttributes_.font : normalAttributes_.font;
    // A selected title falls back to the normal font first and to the system font only when
    // neither is set.
    return own.value_or(normalAttributes_.font.value_or(Font::systemFontOfSize(kSegmentTitleFontSize)));
}

Color SegmentedControl::titleColorForState(unsigned state) const {
    if ((state & ControlStateSelected) != 0) {
        // Unlike the font, the colour does not fall back to the normal one: the selected segment
        // is filled with the tint, and a normal title in that same tint would vanish on it.
        return selectedAttributes_.color.value_or(Color::whiteColor());
    }
    return normalAttributes_.color.value_or(tintColor());
}

void SegmentedControl::tapSegment(std::size_t index) {
    if (!isEnabled() || !isEnabledForSegmentAtIndex(index)) {
        return;
    }
    const int before = selectedSegmentIndex_;
    // The index is set before the action is sent, so handlers read the tapped segment, even for a
    // momentary control, whose selection is cleared only afterwards.
    selectedSegmentIndex_ = static_cast<int>(index);
    setNeedsDisplay();
    if (momentary_ || selectedSegmentIndex_ != before) {
        sendActionsForControlEvents(ValueChanged);
    }
    if (momentary_) {
        selectedSegmentIndex_ = kNoSegment;
    }
}

void SegmentedControl::touchEndedInside(const Touch& touch) {
    const Point point = touch.locationInView(this);
    for (std::size_t index = 0; index < segments_.size(); ++index) {
        // Where fixed widths leave part of the bounds uncovered, a touch there matches no segment
        // and does nothing.
        if (rectForSegmentAtIndex(index).contains(point)) {
            tapSegment(index);
            return;
        }
    }
}

Size SegmentedControl::sizeThatFits(Size size) const {
    (void)size;
    double widest = 0;
    for (const Segment& segment : segments_) {
        const double content = segment.image
                                   ? segment.image->size().width
                                   : titleFontForState(ControlStateNormal).widthOfText(segment.title);
        // Each segment gets the room of the widest one: titles 40.2 and 60.2 wide need 41 + 16 and
        // 61 + 16, so two segments take 2 * 77 = 154. A set width counts as it is, without
        // padding.
        widest = std::max(widest, segment.width > 0 ? segment.width : std::ceil(content) + kTitlePadding);
    }
    return {widest * static_cast<double>(segments_.size()), kSegmentedHeight};
}

void SegmentedControl::drawRect(GraphicsContext& context, const Rect& rect) {
    (void)rect;
    const Color tint = tintColor();
    context.setStrokeColor(tint);
    for (std::size_t index = 0; index < segments_.size(); ++index) {
        const Rect segmentRect = rectForSegmentAtIndex(index);
        const bool selected = static_cast<int>(index) == selectedSegmentIndex_;
        // The fill comes before the outline and the content, which would otherwise be painted
        // over.
        if (selected) {
            context.setFillColor(tint);
            context.fillRect(segmentRect);
        }
        context.strokeRect(segmentRect);
        const unsigned state = selected ? ControlStateSelected : ControlStateNormal;
        if (const ImagePtr& image = segments_[index].image) {
            context.drawImage(image, rectForContentMode(ContentMode::Center, image->size(), segmentRect));
            continue;
        }
        const Font font = titleFontForState(state);
        const double height = font.lineHeight();
        // The line is centred by its height: in a segment 29 high, a line height of 15 puts the
        // top at 14.5 - 7.5 = 7.
        context.drawText(segments_[index].title,
                         {segmentRect.minX(), segmentRect.midY() - height / 2, segmentRect.width(), height},
                         font, titleColorForState(state), TextAlignment::Center);
    }
}

// The titles, and the selected segment's index as the code knows it.
void SegmentedControl::describe(ViewDescription& description) const {
    Control::describe(description);
    for (const auto& segment : segments_) {
        // Segments with an image have no title and add no text, so the position of a text is not
        // always its segment's index.
        if (!segment.title.empty()) {
            description.texts.push_back(segment.title);
        }
    }
    if (selectedSegmentIndex_ != kNoSegment) {
        description.states.push_back(text::format("selected=%d", selectedSegmentIndex_));
    }
}

}  // namespace parlivo::ui
