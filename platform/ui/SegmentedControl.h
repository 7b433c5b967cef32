#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"

namespace parlivo::ui {

// A row of segments of equal width (unless a width is set), each with a title or an image;
// at most one is selected. A tap on an enabled segment selects it and sends ValueChanged when
// the selection changed (always for a momentary control). Setting the selection in code sends
// nothing.
class SegmentedControl : public Control {
  public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(const Rect& frame = {});
    // One segment per title.
    explicit SegmentedControl(const std::vector<std::string>& titles);
    static std::shared_ptr<SegmentedControl> create(const Rect& frame = {}) {
        return make<SegmentedControl>(frame);
    }
    static std::shared_ptr<SegmentedControl> createWithItems(const std::vector<std::string>& titles) {
        return make<SegmentedControl>(titles);
    }
    std::string kindName() const override { return "SegmentedControl"; }
    void describe(ViewDescription& description) const override;

    std::size_t numberOfSegments() const { return segments_.size(); }
    // Index clamped to the number of segments; the selection stays on its segment.
    void insertSegmentWithTitle_atIndex_animated(const std::string& title, std::size_t index, bool animated);
    void insertSegmentWithImage_atIndex_animated(ImagePtr image, std::size_t index, bool animated);
    void removeSegmentAtIndex_animated(std::size_t index, bool animated);
    void removeAllSegments();

    // Empty / null for an index out of range.
    std::string titleForSegmentAtIndex(std::size_t index) const;
    void setTitle_forSegmentAtIndex(const std::string& title, std::size_t index);
    ImagePtr imageForSegmentAtIndex(std::size_t index) const;
    void setImage_forSegmentAtIndex(ImagePtr image, std::size_t index);
    bool isEnabledForSegmentAtIndex(std::size_t index) const;
    void setEnabled_forSegmentAtIndex(bool enabled, std::size_t index);
    // 0: shared equally.
    double widthForSegmentAtIndex(std::size_t index) const;
    void setWidth_forSegmentAtIndex(double width, std::size_t index);
    // Where each segment lies in the bounds.
    Rect rectForSegmentAtIndex(std::size_t index) const;

    // kNoSegment when none; setting an index out of range selects none.
    int selectedSegmentIndex() const { return selectedSegmentIndex_; }
    void setSelectedSegmentIndex(int index);
    // Momentary: a tap sends ValueChanged but leaves no segment selected.
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary) { momentary_ = momentary; }

    // Title attributes per state: font (system 13 until set) and colour (the tint colour for
    // normal titles, white for the selected one until set).
    void setTitleTextAttributes_forState(std::optional<Font> font, std::optional<Color> color,
                                         unsigned state);
    Font titleFontForState(unsigned state) const;
    Color titleColorForState(unsigned state) const;

    // Taps the segment as a finger would (nothing for a disabled segment).
    void tapSegment(std::size_t index);

    Size sizeThatFits(Size size) const override;
    void drawRect(GraphicsContext& context, const Rect& rect) override;

  protected:
    void touchEndedInside(const Touch& touch) override;

  private:
    struct Segment {
        std::string title;
        ImagePtr image;
        bool enabled = true;
        double width = 0;
    };
    struct TitleAttributes {
        std::optional<Font> font;
        std::optional<Color> color;
    };
    void insertSegment(Segment segment, std::size_t index);

    std::vector<Segment> segments_;
    int selectedSegmentIndex_ = kNoSegment;
    bool momentary_ = false;
    TitleAttributes normalAttributes_;
    TitleAttributes selectedAttributes_;
};

}  // namespace parlivo::ui
