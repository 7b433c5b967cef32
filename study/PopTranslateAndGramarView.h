#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace parlivo {

// The translation card of a tapped translation area: a small grey card with the text, laid
// out at a rectangle the study screen chooses on the page. While it is on screen, time of the
// kind "tr" counts.
class PopTranslateAndGramarView : public ui::View {
  public:
    using ui::View::View;
    std::string kindName() const override { return "PopTranslateAndGramarView"; }

    const std::shared_ptr<ui::Label>& lbContent() const { return lbContent_; }

    // Lays the card out at the rectangle and returns its size.
    ui::Size layoutViewWithContentStr_withContentViewFrame(const std::string& content, const ui::Rect& frame);
    // The string values of the fragment's top-level nodes, joined; empty when it is not
    // well-formed.
    static std::string flantHtml(const std::string& html);
    void relayoutContentViewWithFrame(const ui::Rect& frame) { setFrame(frame); }
    void didMoveToSuperview() override;

  private:
    std::shared_ptr<ui::Label> lbContent_;
};

}  // namespace parlivo
