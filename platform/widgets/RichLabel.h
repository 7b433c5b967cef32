#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Range.h"

namespace parlivo {

// A label for messages: as many lines as the text needs, wrapped at words, measured by
// sizeThatFits for a width with no height limit. Web addresses in the text ("http://",
// "https://", "www.") are links; a tap on one goes to the link handler, any other tap goes on
// to the views behind, as a plain label's would.
class RichLabel : public ui::Label {
  public:
    explicit RichLabel(const ui::Rect& frame = {});
    static std::shared_ptr<RichLabel> create(const ui::Rect& frame = {}) {
        return ui::make<RichLabel>(frame);
    }
    std::string kindName() const override { return "RichLabel"; }

    struct Link {
        ui::Range range;  // UTF-16 units of the text
        std::string url;
        bool operator==(const Link&) const = default;
    };
    // The links of the text, in order.
    std::vector<Link> links() const;
    // The link shown at the point (the label's coordinates), if any.
    std::optional<Link> linkAtPoint(ui::Point point) const;

    using LinkHandler = std::function<void(const std::string& url)>;
    // With a handler the label takes touches (passing on those that miss a link); without one
    // it takes none, as a plain label.
    void setLinkHandler(LinkHandler handler);

    void touchesEnded_withEvent(const ui::Touch& touch) override;

  private:
    LinkHandler linkHandler_;
};

}  // namespace parlivo
